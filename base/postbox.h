#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <functional>
#include <utility>

// Queues work on an object that lives on another thread and may be deleted there at any
// moment. A guarded pointer to such an object cannot be checked from here; the box can: the
// object closes it on its own thread before it goes, and nothing is queued after that (work
// queued before is dropped with the object's pending events). Held by shared pointer, since the
// box outlives the object. Any thread may post.
class PostBox
{
public:
    explicit PostBox(QObject *target)
        : m_target(target)
    {
    }

    // False, and nothing queued, once the box is closed.
    bool post(std::function<void()> work)
    {
        QMutexLocker locker(&m_mutex);
        if (!m_target) {
            return false;
        }
        QMetaObject::invokeMethod(m_target, std::move(work), Qt::QueuedConnection);
        return true;
    }

    void close()
    {
        QMutexLocker locker(&m_mutex);
        m_target = nullptr;
    }

private:
    QMutex m_mutex;
    QObject *m_target;
};
