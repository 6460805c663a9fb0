#pragma once

#include <QString>

#include <functional>

class QThread;

// The threads on which calls into the adapter library run. Such a call may hold its thread for
// many seconds when an adapter stops answering, so nobody waits for these threads: their owner
// retires a thread with its last work (put the link to rest, delete what lives there) and goes
// on; the thread ends once that work has run, and its thread object is deleted on the
// application's thread. Only the end of the program waits for them, and only for a while.
// Every function may be called from any thread.
namespace WorkerThreads {

// A new running thread (inherited priority) named name; its object has no parent and belongs
// to the application's thread.
QThread *start(const QString &name);
// Queues lastWork behind what the thread is doing, then ends the thread. The caller does not
// touch the thread again; a second retire does nothing.
void retire(QThread *thread, std::function<void()> lastWork = {});
// The threads started here that have not finished yet.
int runningCount();
// Waits up to timeoutMs for every thread started here to finish; true when none is left.
bool waitForAll(int timeoutMs);
// The end of a process: waits up to timeoutMs for the threads and returns once all have
// ended. Should one still be held by a library call, the process ends at once with exitCode
// (standard output and error flushed first): such a thread cannot be stopped, and the objects
// it uses must not be torn down under it.
void endProcessWhenDone(int exitCode, int timeoutMs);

} // namespace WorkerThreads
