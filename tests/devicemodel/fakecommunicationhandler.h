#pragma once

#include "communication/communicationmetatypes.h"
#include "communication/communicationtask.h"
#include "variables/variablewrapper.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPair>
#include <QThread>
#include <QTimer>

// Stands in for the device's communication handler where no sensor is needed: on a worker
// thread of its own it runs the tasks it is given one at a time, the way the real handler
// does (request signal, answer back to the task, finished, deleted later), and answers each
// read from a table of payloads by index. An index missing from the table fails the read.
class FakeCommunicationHandler : public QObject
{
    Q_OBJECT

public:
    explicit FakeCommunicationHandler(const QHash<uint, QByteArray> &answers)
        : m_answers(answers)
    {
        registerCommunicationMetaTypes();
    }

    // The reads asked for so far, as (index, subindex) in the order they ran.
    QList<QPair<int, int>> reads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_reads;
    }

public slots:
    void addTask(CommunicationTask *task)
    {
        m_queue.append(task);
        processNextTask();
    }

signals:
    void valueReceived(QByteArray data);
    void errorOccurred(QString errorText);

private:
    void processNextTask()
    {
        if (m_current || m_queue.isEmpty()) {
            return;
        }
        m_current = m_queue.takeFirst();
        connect(m_current, &CommunicationTask::taskRequestsRead, this,
                &FakeCommunicationHandler::readEntryData);
        connect(m_current, &CommunicationTask::finished, this,
                &FakeCommunicationHandler::onCurrentTaskFinished);
        connect(this, &FakeCommunicationHandler::valueReceived, m_current,
                &CommunicationTask::onDataReceived);
        connect(this, &FakeCommunicationHandler::errorOccurred, m_current,
                &CommunicationTask::onError);
        m_current->start();
    }

    void readEntryData(int index, int subIndex)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_reads.append({index, subIndex});
        }
        if (m_answers.contains(uint(index))) {
            emit valueReceived(m_answers.value(uint(index)));
        } else {
            emit errorOccurred(QStringLiteral("Index not available."));
        }
    }

    void onCurrentTaskFinished()
    {
        if (!m_current) {
            return;
        }
        disconnect(m_current, nullptr, this, nullptr);
        disconnect(this, nullptr, m_current, nullptr);
        m_current->deleteLater();
        m_current = nullptr;
        QTimer::singleShot(0, this, &FakeCommunicationHandler::processNextTask);
    }

    const QHash<uint, QByteArray> m_answers;
    QList<CommunicationTask *> m_queue;
    CommunicationTask *m_current = nullptr;
    mutable QMutex m_mutex;
    QList<QPair<int, int>> m_reads;
};

// The fake handler on a running worker thread, stopped and deleted with this object.
class FakeHandlerThread
{
public:
    explicit FakeHandlerThread(const QHash<uint, QByteArray> &answers)
        : handler(new FakeCommunicationHandler(answers))
    {
        handler->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, handler, &QObject::deleteLater);
        m_thread.start();
    }
    ~FakeHandlerThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    FakeHandlerThread(const FakeHandlerThread &) = delete;
    FakeHandlerThread &operator=(const FakeHandlerThread &) = delete;

    FakeCommunicationHandler *const handler;

private:
    QThread m_thread;
};
