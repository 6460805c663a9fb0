#include "linksession.h"

#include "commandsupport.h"

#include "base/workerthreads.h"
#include "communication/mavrocommcommunicationhandler.h"
#include "devices/mavrocommconnectionhandler.h"
#include "devices/serialportregistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>

LinkSession::LinkSession(const SerialPortDescription &port)
    : m_devicePath(port.systemLocation)
{
    const int number = SerialPortRegistry::instance().portNumber(port.systemLocation);
    m_communication = new MavroCommCommunicationHandler(port);
    m_connection = new MavroCommConnectionHandler(port, qint16(number));
    QObject::connect(m_connection, &MavroCommConnectionHandler::linkChanged, m_communication,
                     &MavroCommCommunicationHandler::setLink, Qt::DirectConnection);
    m_worker = WorkerThreads::start(QStringLiteral("link ") + port.systemLocation);
    m_connection->moveToThread(m_worker);
    m_communication->moveToThread(m_worker);
}

LinkSession::~LinkSession()
{
    MavroCommConnectionHandler *connection = m_connection;
    MavroCommCommunicationHandler *communication = m_communication;
    WorkerThreads::retire(m_worker, [connection, communication] {
        communication->stopPolling();
        connection->shutDown();
        delete communication;
        delete connection;
    });
}

bool LinkSession::waitForWorker(const std::function<bool()> &done, QString *error) const
{
    const bool answered = DeviceCommand::waitUntil(
        [&] {
            return done() || m_communication->getCallWatch().overdueMs() > 0 ||
                   m_connection->getCallWatch().overdueMs() > 0;
        },
        DeviceCommand::NoDeadline);
    Q_UNUSED(answered)
    if (done()) {
        return true;
    }
    if (error) {
        *error = QStringLiteral("the adapter on %1 stopped answering").arg(m_devicePath);
    }
    return false;
}

bool LinkSession::open(QString *error)
{
    bool connected = false;
    bool failed = false;
    QString reason;
    QObject context;
    QObject::connect(m_connection, &ConnectionHandler::connected, &context,
                     [&] { connected = true; });
    QObject::connect(m_connection, &ConnectionHandler::errorReceived, &context,
                     [&](const QString &text) { reason = text; });
    QObject::connect(m_connection, &ConnectionHandler::error, &context, [&] { failed = true; });
    m_connection->connectToDevice();
    if (!waitForWorker([&] { return connected || failed; }, error)) {
        return false;
    }
    if (!connected && error) {
        *error = reason.isEmpty() ? QStringLiteral("the adapter did not connect") : reason;
    }
    return connected;
}

bool LinkSession::exchange(const std::function<void()> &request, QByteArray *data, QString *error)
{
    bool answered = false;
    bool ok = false;
    QString reason;
    QObject context;
    QObject::connect(m_communication, &CommunicationHandler::valueReceived, &context,
                     [&](const QByteArray &value) {
                         answered = ok = true;
                         if (data) {
                             *data = value;
                         }
                     });
    QObject::connect(m_communication, &CommunicationHandler::writeFinished, &context,
                     [&] { answered = ok = true; });
    const auto failed = [&](const QString &text) {
        if (!answered) {
            answered = true;
            reason = text;
        }
    };
    QObject::connect(m_communication, &CommunicationHandler::errorOccurred, &context, failed);
    QObject::connect(m_communication, &CommunicationHandler::connectionError, &context, failed);
    QObject::connect(m_communication, &CommunicationHandler::writeFailed, &context, failed);
    QMetaObject::invokeMethod(m_communication, request, Qt::QueuedConnection);
    if (!waitForWorker([&] { return answered; }, error)) {
        return false;
    }
    if (!ok && error) {
        *error = reason.isEmpty() ? QStringLiteral("no answer") : reason;
    }
    return ok;
}

bool LinkSession::read(int index, int subindex, QByteArray *data, QString *error)
{
    MavroCommCommunicationHandler *communication = m_communication;
    return exchange([=] { communication->readEntryData(index, subindex); }, data, error);
}

bool LinkSession::write(int index, int subindex, const QByteArray &data, QString *error)
{
    MavroCommCommunicationHandler *communication = m_communication;
    return exchange([=] { communication->writeEntryData(index, subindex, data); }, nullptr, error);
}

bool LinkSession::watchEvents(int seconds, const std::function<void(uint, ushort, ushort)> &onEvent,
                              QString *error)
{
    QString lost;
    QObject context;
    QObject::connect(m_communication, &CommunicationHandler::eventReceived, &context,
                     [&](uint code, ushort mode, ushort type) { onEvent(code, mode, type); });
    QObject::connect(m_communication, &CommunicationHandler::connectionError, &context,
                     [&](const QString &text) { lost = text; });
    QMetaObject::invokeMethod(m_communication, &CommunicationHandler::startPolling,
                              Qt::QueuedConnection);
    // The time is up once the poll under way has come back: a poll that never comes back
    // means the adapter stopped answering within the time.
    const QDeadlineTimer end(seconds * 1000);
    const bool watched = waitForWorker(
        [&] {
            return (end.hasExpired() && !m_communication->getCallWatch().isCallUnderWay()) ||
                   !lost.isEmpty();
        },
        error);
    QMetaObject::invokeMethod(m_communication, &CommunicationHandler::stopPolling,
                              Qt::QueuedConnection);
    if (!watched) {
        return false;
    }
    // Events fetched by the last polls are still on their way.
    QCoreApplication::sendPostedEvents(&context);
    if (!lost.isEmpty()) {
        if (error) {
            *error = lost;
        }
        return false;
    }
    return true;
}
