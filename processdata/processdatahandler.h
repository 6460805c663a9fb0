#pragma once

#include "processdata/processdatarecorder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>

class ProcessDataRecordItemInfoWrapper;
class ProcessDataRefWrapper;
class ProcessDataWrapper;

// The process data of one device: hands every received input frame to the process data
// wrappers, offers the output frame to send back, keeps the chart window of the shown values,
// streams a recording to a file for as long as it runs, and exports the window as text to the
// clipboard or a file.
//
// Every frame carries the time its answer arrived from the adapter; rows, chart points and
// gaps follow those times, not the moment the frame is handled here.
class ProcessDataHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        QList<QObject *> processDataRefs READ getProcessDataRefs NOTIFY processDataRefsChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool recording READ isRecording NOTIFY recordingChanged)
    Q_PROPERTY(QString recordingPath READ getRecordingPath NOTIFY recordingChanged)
    Q_PROPERTY(double recordedRows READ getRecordedRows NOTIFY recordingProgressChanged)
    Q_PROPERTY(double recordedBytes READ getRecordedBytes NOTIFY recordingProgressChanged)
    Q_PROPERTY(double recordingMs READ getRecordingMs NOTIFY recordingProgressChanged)

public:
    // Text id (or unit code) to the text of the device's language.
    using Translator = std::function<QString(const QString &id)>;

    // Frames further apart than this while recording leave an event row that says so.
    static constexpr qint64 GapMs = 1000;
    // A pause's mark waits at most this long for the frames that arrived before it.
    static constexpr qint64 PauseMarkDelayMs = 100;

    explicit ProcessDataHandler(QObject *parent = nullptr);
    ~ProcessDataHandler() override;

    Q_INVOKABLE QList<QObject *> getProcessDataRefs() const;
    Q_INVOKABLE bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    // The local time of the first row of the chart window (invalid before it).
    QDateTime getStartTime() const { return m_startTime; }

    // The device model's wrappers; they are not owned, and a wrapper deleted while held is
    // left out from then on.
    void setProcessDataWrappers(const QList<ProcessDataWrapper *> &wrappers);
    void setProcessDataRefs(const QList<ProcessDataRefWrapper *> &refs);
    // Names the columns and their units; without them (no device model) the text ids and unit
    // codes are used.
    void setTranslator(const Translator &text, const Translator &unit = Translator());

    // The output frame of the first process data whose condition applies and that has an
    // output item; false when there is none.
    bool getOutputData(QByteArray &out) const;
    // The chart window as text: a header row, then one row per frame (and event) kept.
    QString getExportText() const;
    // The chart window holds rows.
    bool hasWindowRows() const { return !m_window.empty(); }
    // A text id or unit code in the device's language, for the views; kept as long as the
    // handler holds the references, also once the sensor has gone.
    Q_INVOKABLE QString translate(const QString &id) const { return m_translate(id); }
    Q_INVOKABLE QString translateUnit(const QString &unit) const { return m_translateUnit(unit); }

    bool isRecording() const { return m_recorder.isOpen(); }
    QString getRecordingPath() const { return m_recorder.getPath(); }
    // Of the recording running or the last one.
    double getRecordedRows() const { return double(m_recorder.getRows()); }
    double getRecordedBytes() const { return double(m_recorder.getBytes()); }
    // Since the recording began (until it ended, once it has).
    double getRecordingMs() const;

    // A file name in folder for a new recording of the named sensor: the name with the
    // characters a file name cannot hold replaced, the local date and time, ".csv".
    Q_INVOKABLE QUrl recordingFileIn(const QUrl &folder, const QString &sensorName) const;
    // The path a recording or a save uses: ".csv" added to a name without suffix.
    static QString csvPath(const QUrl &url);

public slots:
    // Decodes the frame (receivedNs: its arrival on the monotonic clock of
    // QDeadlineTimer::current), records it, then announces the output frame to send, if any.
    void onProcessDataReceived(QByteArray data, qint64 receivedNs);
    void start();
    void pause();
    // Empties the chart window; its next frame is its new start. Emits cleared.
    void clear();
    // The connection has ended: the chart window stops, a recording ends with a mark.
    void stop();
    void copyToClipboard();
    void saveToFile(QUrl path);
    // Streams every frame to the file from now on, a header row first; false (with
    // recordingFailed) when the file cannot be written. A recording running ends first.
    bool startRecording(QUrl path);
    // Ends the recording and closes its file complete.
    void stopRecording();

signals:
    void processDataRefsChanged();
    void runningChanged(bool running);
    // After each received frame while some process data output applies: the frame to write.
    void outputFrameReady(QByteArray frame);
    void cleared();
    void recordingChanged();
    // At least once a second while recording: rows, size and time have grown.
    void recordingProgressChanged();
    // The recording could not be started or has ended because its file cannot be written.
    void recordingFailed(QString reason);
    // A save that failed, in words for the user; the file that was there is kept.
    void saveFailed(QString message);

private:
    // One row of the chart window: its time and the text after the time cells.
    struct WindowRow
    {
        qint64 receivedNs;
        qint64 wallMs;
        QString cells;
    };

    void putOnClipboard(const QString &text);
    // The record item infos of the references whose condition applies, in order.
    QList<ProcessDataRecordItemInfoWrapper *> currentColumns() const;
    QString headerLine() const;
    bool columnsDiffer(const QList<ProcessDataRecordItemInfoWrapper *> &columns) const;
    // Follows a change of the shown layout: the window starts again, a recording gets a mark
    // and a new header.
    void takeColumns(const QList<ProcessDataRecordItemInfoWrapper *> &columns, qint64 nowNs);
    // The frame arrived while the recording ran.
    bool isOfTheRun(qint64 receivedNs) const;
    // Writes the mark of a pause that is waiting for it.
    void markPause();
    void recordFrame(qint64 receivedNs);
    void addRow(qint64 receivedNs, const QString &cells, bool isDataRow);
    void addEvent(qint64 atNs, const QString &text);
    void trimWindow(qint64 newestNs);
    void beginWindowAt(qint64 ns);
    void clearWindow();
    QDateTime wallTime(qint64 ns) const;
    void anchorClock();
    void endRecording(const QString &mark);
    void failRecording();
    void onFlushTimer();

    QList<QPointer<ProcessDataRefWrapper>> m_processDataRefs;
    QList<QPointer<ProcessDataWrapper>> m_processDataWrappers;
    Translator m_translate;
    Translator m_translateUnit;
    QDateTime m_startTime;
    bool m_paused = false;
    bool m_running = false;
    qint64 m_lastFrameNs = -1;
    qint64 m_lastRecordedNs = -1;
    // Frames stamped from this instant on are recorded while running.
    qint64 m_runningSinceNs = 0;
    // The instant of a pause whose mark is not written yet; -1 for none.
    qint64 m_pausedAtNs = -1;
    // A monotonic instant and the local time then, to turn frame times into local times.
    qint64 m_anchorNs = 0;
    qint64 m_anchorWallMs = 0;
    // The shown values as columns, as the window's rows and the recording hold them.
    QList<QPointer<ProcessDataRecordItemInfoWrapper>> m_columns;
    qint64 m_windowStartNs = -1;
    std::deque<WindowRow> m_window;
    ProcessDataRecorder m_recorder;
    qint64 m_recordingStartNs = -1;
    qint64 m_recordingOpenedNs = -1;
    qint64 m_recordingEndedNs = -1;
    QTimer m_flushTimer;
    QTimer m_pauseMarkTimer;
};
