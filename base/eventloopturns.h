#pragma once

// Long work on the UI thread (reading a large IODD, building its model) stays responsive if
// the pending events are served every few milliseconds. Only where the caller allows it: work
// that serves events must expect the objects it uses to be deleted meanwhile.
namespace EventLoopTurns {

// While one lives, the calls below serve the events of its thread.
class Allowed
{
public:
    Allowed();
    ~Allowed();
    Allowed(const Allowed &) = delete;
    Allowed &operator=(const Allowed &) = delete;
};

// Serves the pending events of the current thread now, where allowed.
void serve();
// Serves them when 5 ms have passed since they were last served here, where allowed.
void keepResponsive();

} // namespace EventLoopTurns
