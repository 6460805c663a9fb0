#include "communication/librarycallwatch.h"

#include <QDeadlineTimer>

namespace {

qint64 nowMs()
{
    // Never 0, which stands for no call.
    return QDeadlineTimer::current().deadline() + 1;
}

} // namespace

void LibraryCallWatch::begin(int budgetMs)
{
    m_dueAtMs = nowMs() + budgetMs;
}

void LibraryCallWatch::end()
{
    m_dueAtMs = 0;
}

qint64 LibraryCallWatch::overdueMs() const
{
    const qint64 dueAt = m_dueAtMs;
    if (dueAt == 0) {
        return 0;
    }
    return qMax<qint64>(0, nowMs() - dueAt);
}
