#include "internal.h"
#include "platform.h"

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

int64_t mvc_deadlineLeftMs(MvcDeadline deadline)
{
    return deadline.endMs - mvc_osClockMs();
}
