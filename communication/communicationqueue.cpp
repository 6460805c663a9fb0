#include "communication/communicationqueue.h"

#include "communication/communicationtask.h"
#include "communication/logcategory.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>

CommunicationQueue::CommunicationQueue(QObject *parent)
    : QObject(parent)
{
}

bool CommunicationQueue::addTask(CommunicationTask *task)
{
    if (task->getState() == CommunicationTask::Finished) {
        // Cancelled on its way here.
        task->deleteLater();
        return false;
    }
    const CommunicationTask::Command command = task->getCommand();
    if (command == CommunicationTask::Read && !task->isVariableReadable()) {
        qCWarning(lcComm) << Q_FUNC_INFO << "Not readable" << task->getVariableId()
                          << task->getIndex();
        task->deleteLater();
        return false;
    }
    if (command == CommunicationTask::Write && !task->isVariableWritable()) {
        qCWarning(lcComm) << Q_FUNC_INFO << "Not writable" << task->getVariableId()
                          << task->getIndex();
        task->onError(notWritableText());
        task->deleteLater();
        return false;
    }
    const bool isProcessData = command == CommunicationTask::ReadProcessData;
    QMutexLocker locker(&m_mutex);
    dropDestroyedTasks();
    if (isProcessData && m_processDataCount >= MaxProcessDataTasks) {
        locker.unlock();
        task->deleteLater();
        return false;
    }
    m_entries.append({task, isProcessData});
    if (isProcessData) {
        ++m_processDataCount;
    }
    return true;
}

CommunicationTask *CommunicationQueue::nextWaitingTask()
{
    QMutexLocker locker(&m_mutex);
    dropDestroyedTasks();
    for (const Entry &entry : qAsConst(m_entries)) {
        if (entry.task->getState() == CommunicationTask::Waiting) {
            return entry.task;
        }
    }
    return nullptr;
}

void CommunicationQueue::removeTask(CommunicationTask *task)
{
    if (!task) {
        return;
    }
    QMutexLocker locker(&m_mutex);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).task == task) {
            if (m_entries.at(i).isProcessData) {
                --m_processDataCount;
            }
            m_entries.removeAt(i);
            return;
        }
    }
}

CommunicationTask *CommunicationQueue::find(const QObject *task) const
{
    QMutexLocker locker(&m_mutex);
    for (const Entry &entry : m_entries) {
        if (entry.task && entry.task.data() == task) {
            return entry.task;
        }
    }
    return nullptr;
}

QList<CommunicationTask *> CommunicationQueue::getTasks() const
{
    QMutexLocker locker(&m_mutex);
    QList<CommunicationTask *> tasks;
    for (const Entry &entry : m_entries) {
        if (entry.task) {
            tasks << entry.task;
        }
    }
    return tasks;
}

int CommunicationQueue::count() const
{
    QMutexLocker locker(&m_mutex);
    return m_entries.size();
}

int CommunicationQueue::processDataCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_processDataCount;
}

void CommunicationQueue::dropDestroyedTasks()
{
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).task.isNull()) {
            if (m_entries.at(i).isProcessData) {
                --m_processDataCount;
            }
            m_entries.removeAt(i);
        }
    }
}
