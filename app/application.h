#pragma once

#include <QApplication>
#include <QString>
#include <QTranslator>

class QQmlApplicationEngine;
class DevicesListModel;
class DevicesFilterModel;
class IODDListModel;
class ParameterSetController;

// The program's application object: its identity, the language switch, and the UI side of the
// system (models, QML engine, root window), built by initialize().
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    void initialize();
    // Deletes the engine and the models. The devices leave their worker threads to close the
    // links and end without waiting for them.
    void tearDown();
    void setLanguage(const QString &language);

    QQmlApplicationEngine *getEngine() const { return m_engine; }
    IODDListModel *getIoddModel() const { return m_ioddModel; }
    DevicesListModel *getDevicesModel() const { return m_devicesModel; }
    ParameterSetController *getParameterSets() const { return m_parameterSets; }

public slots:
    void handleLanguageChanged();

private:
    void registerMetatypes();

    QQmlApplicationEngine *m_engine = nullptr;
    QTranslator m_translator;
    // Qt's own catalogue for the language, for the texts of Qt's dialogs.
    QTranslator m_qtTranslator;
    DevicesListModel *m_devicesModel = nullptr;
    DevicesFilterModel *m_devicesFilterModel = nullptr;
    IODDListModel *m_ioddModel = nullptr;
    ParameterSetController *m_parameterSets = nullptr;
};
