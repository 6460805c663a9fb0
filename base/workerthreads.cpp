#include "base/workerthreads.h"

#include "base/logcategory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

#include <cstdio>
#include <unistd.h>

namespace {

struct Worker
{
    // Lives on the thread and receives its work; deleted by the thread as it finishes.
    QObject *context = nullptr;
    bool retired = false;
};

struct Registry
{
    QMutex mutex;
    QWaitCondition finished;
    QHash<QThread *, Worker> workers;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

namespace WorkerThreads {

QThread *start(const QString &name)
{
    auto *thread = new QThread;
    thread->setObjectName(name);
    auto *context = new QObject;
    context->moveToThread(thread);
    // Directly, on the thread itself as it ends: the registry learns of it even when no event
    // loop runs any more on the application's thread.
    QObject::connect(
        thread, &QThread::finished, thread,
        [thread, context] {
            delete context;
            Registry &workers = registry();
            QMutexLocker locker(&workers.mutex);
            workers.workers.remove(thread);
            workers.finished.wakeAll();
        },
        Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (QCoreApplication *application = QCoreApplication::instance()) {
        thread->moveToThread(application->thread());
    }
    {
        Registry &workers = registry();
        QMutexLocker locker(&workers.mutex);
        workers.workers.insert(thread, Worker{context, false});
    }
    thread->start(QThread::InheritPriority);
    return thread;
}

void retire(QThread *thread, std::function<void()> lastWork)
{
    Registry &workers = registry();
    QMutexLocker locker(&workers.mutex);
    const auto worker = workers.workers.find(thread);
    if (worker == workers.workers.end() || worker->retired) {
        return;
    }
    worker->retired = true;
    QMetaObject::invokeMethod(
        worker->context,
        [lastWork = std::move(lastWork)] {
            if (lastWork) {
                lastWork();
            }
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
}

int runningCount()
{
    Registry &workers = registry();
    QMutexLocker locker(&workers.mutex);
    return workers.workers.size();
}

bool waitForAll(int timeoutMs)
{
    Registry &workers = registry();
    const QDeadlineTimer deadline(timeoutMs);
    QMutexLocker locker(&workers.mutex);
    while (!workers.workers.isEmpty()) {
        if (!workers.finished.wait(&workers.mutex, deadline)) {
            break;
        }
    }
    if (!workers.workers.isEmpty()) {
        QStringList names;
        for (auto it = workers.workers.cbegin(); it != workers.workers.cend(); ++it) {
            names << it.key()->objectName();
        }
        qCWarning(lcBase) << "Worker threads still busy after" << timeoutMs << "ms:" << names;
        return false;
    }
    return true;
}

void endProcessWhenDone(int exitCode, int timeoutMs)
{
    if (waitForAll(timeoutMs)) {
        return;
    }
    qCWarning(lcBase) << "Ending without waiting for them.";
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(exitCode);
}

} // namespace WorkerThreads
