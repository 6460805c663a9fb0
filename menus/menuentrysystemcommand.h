#pragma once

#include "menus/menuentry.h"

// A command button: a press writes its button value to V_SystemCommand. All command buttons
// share one width, that of the longest button text.
class MenuEntrySystemCommand : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(QString nameId READ getNameId CONSTANT)
    Q_PROPERTY(int maxNameLength READ getMaxNameLength NOTIFY maxNameLengthChanged)

public:
    MenuEntrySystemCommand(quint32 buttonValue, VariableWrapper *variable, quint32 subindex,
                           QObject *parent = nullptr);
    ~MenuEntrySystemCommand() override;

    QString qmlFileName() const override;

    quint32 getButtonValue() const { return m_buttonValue; }
    // The text id of the command's single value.
    QString getNameId() const { return m_nameId; }
    // The longest button text, in characters, of all command entries.
    static int getMaxNameLength();

    // Called by the QML with the length of a translated button text after a language
    // change: the first call for a new language starts the maximum anew.
    Q_INVOKABLE void onLanguageChanged(int textLength, const QString &newLanguage);

public slots:
    void onButtonClicked();

signals:
    void maxNameLengthChanged();

private:
    quint32 m_buttonValue;
    QString m_nameId;
};
