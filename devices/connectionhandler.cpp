#include "devices/connectionhandler.h"

#include "devices/logcategory.h"

#include <QDebug>
#include <QState>
#include <QStateMachine>

ConnectionHandler::ConnectionHandler(QObject *parent)
    : QObject(parent)
    , m_machine(new QStateMachine(this))
{
    qCDebug(lcDevices) << Q_FUNC_INFO << parent;
}

void ConnectionHandler::init()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    initStateMachine();
}

void ConnectionHandler::initStateMachine()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    m_notConnected = new QState(m_machine);
    m_notConnected->setObjectName(QStringLiteral("notConnected"));
    m_connecting = new QState(m_machine);
    m_connecting->setObjectName(QStringLiteral("connecting"));
    m_connected = new QState(m_machine);
    m_connected->setObjectName(QStringLiteral("connected"));

    m_notConnected->addTransition(this, &ConnectionHandler::connecting, m_connecting);
    m_connecting->addTransition(this, &ConnectionHandler::connected, m_connected);
    m_connecting->addTransition(this, &ConnectionHandler::error, m_notConnected);
    // A connect sequence that was called off goes back without an error.
    m_connecting->addTransition(this, &ConnectionHandler::disconnecting, m_notConnected);
    m_connected->addTransition(this, &ConnectionHandler::disconnected, m_notConnected);
    m_connected->addTransition(this, &ConnectionHandler::disconnecting, m_notConnected);

    const auto track = [this](QState *state, State value) {
        connect(state, &QState::entered, this, [this, value] { m_state = value; });
    };
    track(m_notConnected, State::NotConnected);
    track(m_connecting, State::Connecting);
    track(m_connected, State::Connected);
    connect(m_notConnected, &QState::entered, this, &ConnectionHandler::onStateNotConnectedEntered);
    connect(m_connecting, &QState::entered, this, &ConnectionHandler::onStateConnectingEntered);
    connect(m_connected, &QState::entered, this, &ConnectionHandler::onStateConnectedEntered);

    m_machine->setInitialState(m_notConnected);
    m_machine->start();
}

// The machine takes signals only once it runs, and it starts from the event loop of the
// handler's thread: the signals are emitted from there too, after the start. A request that
// arrives after a newer one finds the newer wish and does nothing of its own.
void ConnectionHandler::connectToDevice()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    m_connectWanted = true;
    QMetaObject::invokeMethod(this, &ConnectionHandler::followWish, Qt::QueuedConnection);
}

void ConnectionHandler::disconnectFromDevice()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    ++m_disconnectsAsked;
    // Seen at once by a connect sequence that blocks the handler's thread.
    m_connectWanted = false;
    QMetaObject::invokeMethod(this, &ConnectionHandler::followWish, Qt::QueuedConnection);
}

void ConnectionHandler::followWish()
{
    // The device gives a link up before it asks for a new one (a lost sensor, say, while a
    // library call held this thread): the link it gave up is no answer to that connect.
    const bool linkGivenUp =
        m_state == State::Connected && m_disconnectsAsked != m_disconnectsBeforeLink;
    if (m_connectWanted && m_state == State::NotConnected) {
        emit connecting();
    } else if ((!m_connectWanted || linkGivenUp) && m_state != State::NotConnected) {
        emit disconnecting();
        if (m_connectWanted) {
            // Once the machine is back in not connected.
            QMetaObject::invokeMethod(this, &ConnectionHandler::followWish, Qt::QueuedConnection);
        }
    }
}

void ConnectionHandler::shutDown()
{
    m_connectWanted = false;
    m_machine->stop();
    onStateNotConnectedEntered();
    m_state = State::NotConnected;
}

void ConnectionHandler::onStateConnectedEntered()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    m_disconnectsBeforeLink = m_disconnectsAsked;
}
