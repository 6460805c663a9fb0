#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The longest time the UI thread's event loop went without turning, measured by a timer that
// should fire every few milliseconds.
class UiWatch : public QObject
{
public:
    UiWatch()
    {
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, this,
                         [this] { m_longestGapMs = qMax(m_longestGapMs, m_sinceTick.restart()); });
        m_sinceTick.start();
        m_timer.start();
    }
    qint64 longestGapMs() const { return m_longestGapMs; }

private:
    static constexpr int TickMs = 5;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longestGapMs = 0;
};
