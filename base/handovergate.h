#pragma once

#include <QMutex>

#include <functional>

// Lets a worker hand objects to an owner on another thread until the owner stops it. The owner
// stops the gate before it goes and then takes what is already on its way (its pending queued
// calls); a worker that finds the gate stopped keeps what it would have handed over and
// deletes it. Any thread may call.
class HandOverGate
{
public:
    // Runs handOver (which queues the objects to the owner) unless the gate is stopped, under
    // the gate's lock, so that a stop never falls between the check and the hand-over. False
    // when stopped.
    bool pass(const std::function<void()> &handOver);
    // Once it has returned, nothing passes any more.
    void stop();
    bool isStopped() const;

private:
    mutable QMutex m_mutex;
    bool m_stopped = false;
};
