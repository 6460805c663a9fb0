#pragma once

#include "communication/communicationlistmodel.h"
#include "communication/librarycallwatch.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class CommunicationQueue;
class CommunicationTask;
class PostBox;
class QTimer;
class VariableWrapper;

// The engine that serialises all traffic with one sensor. It lives on the device's worker
// thread, queues the tasks that reach it, runs them one at a time through the transfer
// operations of a concrete link (a subclass), reacts to their outcome and polls the process
// data every 20 ms while polling is on.
//
// Tasks live on the UI thread, also those the handler makes itself, so that read values reach
// the variable wrappers only there. The handler holds every task it knows in a guarded
// pointer and deletes tasks only once they are out of the queue; a task destroyed by someone
// else leaves the queue, and the handler goes on with the next.
class CommunicationHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollIntervalMs = 20;
    // The IO-Link SystemCommand variable, whose writes may have follow-ups.
    static constexpr quint32 SystemCommandIndex = 2;

    explicit CommunicationHandler(QObject *parent = nullptr);
    ~CommunicationHandler() override;

    CommunicationQueue *getQueue() const { return m_queue; }
    bool isPolling() const { return m_pollTimer; }
    // The library call under way, for any thread to see how long it has been held up.
    const LibraryCallWatch &getCallWatch() const { return m_callWatch; }

public slots:
    void startPolling();
    void stopPolling();
    void addTask(CommunicationTask *task);

    virtual void readEntryData(int index, int subIndex) = 0;
    virtual void writeEntryData(int index, int subIndex, QByteArray data) = 0;
    virtual void pollProcessData() = 0;
    virtual void writeProcessData(QByteArray data) = 0;
    // No link in this system takes a master password: the task fails.
    virtual void writeMasterPassword(QByteArray payload);
    virtual void onVarMeasQualitySynced(VariableWrapper *var);
    // The hook by which a link may refuse tasks for indexes it cannot reach.
    virtual bool isIndexSupported(uint index);

signals:
    void valueReceived(QByteArray data);
    void writeFinished();
    void masterPasswordWriteFinished();
    void masterPasswordWriteFailed(QString errorText);
    void writeFailed(QString errorText);
    void connectionError(QString errorText);
    void errorOccurred(QString errorText);
    // The ISDU error code of a request the sensor refused; sent just before errorOccurred, so
    // that the current task has it when it ends.
    void isduErrorReceived(quint16 isduError);
    // The process data input of a poll; receivedNs is when the adapter's answer arrived, in
    // nanoseconds of the monotonic clock (QDeadlineTimer::current), taken on the worker so that
    // neither the queued hop to the UI thread nor a busy UI thread shifts the frame's time.
    void processDataReceived(QByteArray data, qint64 receivedNs);
    void changeNotificationReceived(int index, int subIndex);
    void uploadRequestReceived();
    void readRequestReceived(QList<uint> index);
    void alertReceived(QString message);
    // The event qualifier's MODE and TYPE bits (1 single shot, 2 disappears, 3 appears; 1
    // notification, 2 warning, 3 error).
    void eventReceived(uint eventCode, ushort eventMode, ushort eventType);
    // One request or answer of a read or write, for the communication log (not the reads of
    // the measurement quality that go with the polls).
    void exchangeLogged(CommunicationEntry entry);

protected:
    // Ends the current task and every waiting one with failure: nothing will answer them.
    void abandonTasks(const QString &errorText);
    LibraryCallWatch &callWatch() { return m_callWatch; }

private slots:
    void onCurrentTaskFinished(bool success, uint index, uint subindex, QString errorText,
                               VariableWrapper *var);
    void onRequestUpload(VariableWrapper *var, uint subindex);
    void processNextTask();
    void onTimer();

private:
    void onTaskFinished(const QObject *task, bool success, uint index, uint subindex,
                        const QString &errorText, VariableWrapper *var);
    void onTaskDestroyed(QObject *task);
    void releaseCurrentTask();
    void scheduleNextTask();
    void runSystemCommandFollowUp(const QByteArray &payload);
    // The task's display name, else its index and subindex as "(64, 0)".
    static QString shownName(const QString &name, uint index, uint subindex);
    static QString writeFailedText(const QString &name, uint index, uint subindex,
                                   const QString &errorText);
    // Makes a read of the variable on the UI thread, where variables and tasks live, and
    // hands it back to addTask.
    void addReadOnUiThread(const QPointer<VariableWrapper> &variable, quint32 subindex,
                           bool isQualityRead);
    void deletePollTimer();
    void logExchange(const CommunicationTask *task, CommunicationEntry::Origin origin,
                     const QByteArray &message, const QString &errorText = QString());

    CommunicationQueue *m_queue;
    // The way back from the UI thread, closed when the handler goes.
    std::shared_ptr<PostBox> m_postBox;
    LibraryCallWatch m_callWatch;
    QPointer<CommunicationTask> m_currentTask;
    // The current task's address, to recognise its destruction once the guard is empty.
    const QObject *m_currentTaskAddress = nullptr;
    QTimer *m_pollTimer = nullptr;
    QPointer<VariableWrapper> m_measurementQuality;
    // A quality read is offered only when the previous one is done.
    bool m_qualityReadRequested = false;
    QPointer<CommunicationTask> m_qualityTask;
    bool m_nextTaskScheduled = false;
    // What the current read got, for the log.
    QByteArray m_lastValue;
};
