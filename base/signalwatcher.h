#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a Qt signal on the thread that owns the watcher, so that the
// event loop can end normally (Ctrl+C in a terminal, a desktop logout).
class SignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void onSignalPending();

    QSocketNotifier *m_notifier = nullptr;
};
