#include "base/handovergate.h"

#include <QMutexLocker>

bool HandOverGate::pass(const std::function<void()> &handOver)
{
    QMutexLocker locker(&m_mutex);
    if (m_stopped) {
        return false;
    }
    handOver();
    return true;
}

void HandOverGate::stop()
{
    QMutexLocker locker(&m_mutex);
    m_stopped = true;
}

bool HandOverGate::isStopped() const
{
    QMutexLocker locker(&m_mutex);
    return m_stopped;
}
