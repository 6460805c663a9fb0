#pragma once

#include "communication/librarycallwatch.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

class QState;
class QStateMachine;

// The link between the program and one adapter, with its state machine: not connected,
// connecting, connected. Lives on the device's worker thread; connectToDevice and
// disconnectFromDevice may be called from any thread: they record what is wanted and wake the
// handler, which then goes where the latest wish says, so that a disconnect asked for while a
// connect sequence runs wins over it. Subclasses connect and disconnect a concrete adapter.
class ConnectionHandler : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        NotConnected,
        Connecting,
        Connected
    };
    Q_ENUM(State)

    explicit ConnectionHandler(QObject *parent = nullptr);

    // Any thread may ask.
    State getState() const { return m_state; }
    // The latest wish is a connection; a connect sequence asks between its steps.
    bool isConnectWanted() const { return m_connectWanted; }
    // The library call under way, for any thread to see how long it has been held up.
    const LibraryCallWatch &getCallWatch() const { return m_callWatch; }

    // Gives the link up at once, in whatever state: the last thing done on the handler's
    // thread before the handler is deleted there. The machine stops.
    void shutDown();

public slots:
    void connectToDevice();
    // Wins over a connect sequence under way: the sequence stops after the call it is in and
    // closes what it opened. Closes a link that is connected also when a connect is asked for
    // right after: that connect gets a link of its own.
    void disconnectFromDevice();

signals:
    void disconnecting();
    void connecting();
    void connected();
    // Drives the machine back to not connected; no handler of this system emits it.
    void disconnected();
    void error();
    void errorReceived(QString alert);
    // Declared for links that deliver data of their own; not emitted in this system.
    void received(QByteArray data);

protected:
    // Builds and starts the state machine; subclasses call it at the end of their constructor.
    void init();
    LibraryCallWatch &callWatch() { return m_callWatch; }

protected slots:
    virtual void onStateConnectingEntered() = 0;
    virtual void onStateNotConnectedEntered() = 0;
    void onStateConnectedEntered();

private:
    void initStateMachine();
    // Moves the machine toward the latest wish; on the handler's thread.
    void followWish();

    QStateMachine *m_machine;
    QState *m_notConnected = nullptr;
    QState *m_connecting = nullptr;
    QState *m_connected = nullptr;
    std::atomic<State> m_state{State::NotConnected};
    std::atomic<bool> m_connectWanted{false};
    // Disconnects asked for so far, and how many of them the link in use had seen when it
    // connected (handler's thread only).
    std::atomic<quint64> m_disconnectsAsked{0};
    quint64 m_disconnectsBeforeLink = 0;
    LibraryCallWatch m_callWatch;
};
