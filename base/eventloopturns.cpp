#include "base/eventloopturns.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// At every call the events would cost more than a tenth of the work.
constexpr qint64 IntervalMs = 5;
thread_local QElapsedTimer sinceEvents;
thread_local int allowances = 0;

} // namespace

namespace EventLoopTurns {

Allowed::Allowed()
{
    ++allowances;
}

Allowed::~Allowed()
{
    --allowances;
}

void serve()
{
    if (allowances > 0 && QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
    sinceEvents.start();
}

void keepResponsive()
{
    if (allowances > 0 && (!sinceEvents.isValid() || sinceEvents.elapsed() >= IntervalMs)) {
        serve();
    }
}

} // namespace EventLoopTurns
