#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class ProcessDataRefWrapper;
class ProcessDataWrapper;

// The process data of one device: hands every received input frame to the process data
// wrappers, offers the output frame to send back, controls the recording of the shown values
// and exports it as text to the clipboard or a file.
class ProcessDataHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        QList<QObject *> processDataRefs READ getProcessDataRefs NOTIFY processDataRefsChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    // Text id to the text of the device's language.
    using Translator = std::function<QString(const QString &textId)>;

    explicit ProcessDataHandler(QObject *parent = nullptr);
    ~ProcessDataHandler() override;

    Q_INVOKABLE QList<QObject *> getProcessDataRefs() const;
    Q_INVOKABLE bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    QDateTime getStartTime() const { return m_startTime; }

    // The device model's wrappers; they are not owned, and a wrapper deleted while held is
    // left out from then on.
    void setProcessDataWrappers(const QList<ProcessDataWrapper *> &wrappers);
    void setProcessDataRefs(const QList<ProcessDataRefWrapper *> &refs);
    // Names the export columns; without one (no device model) the text ids are used.
    void setTranslator(const Translator &translator);

    // The output frame of the first process data whose condition applies and that has an
    // output item; false when there is none.
    bool getOutputData(QByteArray &out) const;
    // The recording as text: a header row, then one row per kept point.
    QString getExportText() const;

public slots:
    // Decodes the frame, then announces the output frame to send, if any.
    void onProcessDataReceived(QByteArray data);
    void start();
    void pause();
    void clear();
    void stop();
    void copyToClipboard();
    void saveToFile(QUrl path);

signals:
    void processDataRefsChanged();
    void runningChanged(bool running);
    // After each received frame while some process data output applies: the frame to write.
    void outputFrameReady(QByteArray frame);

private:
    void putOnClipboard(const QString &text);

    QList<QPointer<ProcessDataRefWrapper>> m_processDataRefs;
    QList<QPointer<ProcessDataWrapper>> m_processDataWrappers;
    Translator m_translate;
    QDateTime m_startTime;
    bool m_paused = false;
    bool m_running = false;
    QElapsedTimer m_frameTimer;
};
