#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>

class CommunicationTask;

// The tasks of one device in arrival order; the head is the task being run. Any thread may add
// tasks while the handler's thread takes and removes them. Refused tasks are deleted later;
// accepted ones are deleted by the handler once they have finished. A task destroyed while
// queued simply leaves the queue, so tasks are removed by identity rather than by position.
class CommunicationQueue : public QObject
{
    Q_OBJECT

public:
    // At most this many process data polls wait at any time, so that a slow link does not pile
    // them up.
    static constexpr int MaxProcessDataTasks = 3;

    explicit CommunicationQueue(QObject *parent = nullptr);

    // The failure of a write refused for an unwritable variable.
    static QString notWritableText() { return tr("Not writable"); }

    // Appends task unless it is refused: a task that has already finished (cancelled), a read of an
    // unreadable variable (silently for the task's users), a write of an unwritable one (which
    // finishes as failed, so that nobody takes the unwritten value for the device's), or one poll
    // too many. Returns whether the task was accepted; a refused task must not be used afterwards.
    bool addTask(CommunicationTask *task);
    // The first task in arrival order that has not been started, or null.
    CommunicationTask *nextWaitingTask();
    void removeTask(CommunicationTask *task);

    // The queued task at this address while it lives, else null; the address is only
    // compared.
    CommunicationTask *find(const QObject *task) const;
    // The live tasks in arrival order.
    QList<CommunicationTask *> getTasks() const;
    int count() const;
    int processDataCount() const;

private:
    void dropDestroyedTasks();

    struct Entry
    {
        QPointer<CommunicationTask> task;
        // Kept apart from the task, which may be gone when its entry is dropped.
        bool isProcessData = false;
    };

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    int m_processDataCount = 0;
};
