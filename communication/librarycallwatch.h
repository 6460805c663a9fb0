#pragma once

#include <QtGlobal>

#include <atomic>

// How long the library call under way on a worker thread has run past the time it should take,
// readable from any thread. An adapter that stops answering holds a call for the library's
// whole time budget (many seconds with its retries); the owner of the worker sees the call
// overdue long before and gives the link up without waiting for it.
class LibraryCallWatch
{
public:
    // What a call takes at most while the adapter answers. A call still running later is held
    // by the library's retries of requests that the adapter leaves unanswered.
    // One status exchange (also an event read or a process data output).
    static constexpr int StatusBudgetMs = 5000;
    // An ISDU request, which waits up to 5 s for the sensor.
    static constexpr int IsduBudgetMs = 10000;
    // The search of one port with the host link and master mode writes.
    static constexpr int SearchBudgetMs = 6000;
    // The adapter's configuration, parameter by parameter.
    static constexpr int ConfigBudgetMs = 10000;
    // The operating mode with its wait of up to 10 s for the port.
    static constexpr int OperatingModeBudgetMs = 13000;

    // Marks a call under way for its lifetime; calls do not nest.
    class Call
    {
    public:
        Call(LibraryCallWatch &watch, int budgetMs)
            : m_watch(watch)
        {
            m_watch.begin(budgetMs);
        }
        ~Call() { m_watch.end(); }
        Call(const Call &) = delete;
        Call &operator=(const Call &) = delete;

    private:
        LibraryCallWatch &m_watch;
    };

    // Milliseconds past the budget of the call under way; 0 when none runs or it is in time.
    qint64 overdueMs() const;
    bool isCallUnderWay() const { return m_dueAtMs != 0; }

private:
    void begin(int budgetMs);
    void end();

    // Milliseconds of the monotonic clock at which the current call turns overdue; 0: none.
    std::atomic<qint64> m_dueAtMs{0};
};
