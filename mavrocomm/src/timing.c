#include "internal.h"
#include "platform.h"

int64_t mvc_nowMs(void)
{
    return mvc_osClockMs();
}

void mvc_sleepMs(unsigned milliseconds)
{
    mvc_osSleepMs(milliseconds);
}

MvcDeadline mvc_deadlineIn(int64_t milliseconds)
{
    MvcDeadline deadline = {mvc_osClockMs() + milliseconds};
    return deadline;
}

int mvc_deadlineExpired(MvcDeadline deadline)
{
    return mvc_osClockMs() >= deadline.endMs;
}

int64_t mvc_deadlineRemaining(MvcDeadline deadline)
{
    int64_t left = deadline.endMs - mvc_osClockMs();
    return left > 0 ? left : 0;
}
