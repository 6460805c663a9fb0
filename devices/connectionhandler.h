#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

class QState;
class QStateMachine;

// The link between the program and one adapter, with its state machine: not connected,
// connecting, connected. Lives on the device's worker thread; connectToDevice and
// disconnectFromDevice may be called from any thread, since they only emit the signals that
// drive the machine there. Subclasses connect and disconnect a concrete adapter.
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

public slots:
    void connectToDevice();
    // Has no effect while connecting: the connect sequence runs to its end.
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

protected slots:
    virtual void onStateConnectingEntered() = 0;
    virtual void onStateNotConnectedEntered() = 0;
    void onStateConnectedEntered();

private:
    void initStateMachine();

    QStateMachine *m_machine;
    QState *m_notConnected = nullptr;
    QState *m_connecting = nullptr;
    QState *m_connected = nullptr;
    std::atomic<State> m_state{State::NotConnected};
};
