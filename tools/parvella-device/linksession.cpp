#include "linksession.h"

#include "communication/mavrocommcommunicationhandler.h"
#include "devices/mavrocommconnectionhandler.h"
#include "devices/serialportregistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

LinkSession::LinkSession(const SerialPortDescription &port)
{
    const int number = SerialPortRegistry::instance().portNumber(port.systemLocation);
    m_communication = new MavroCommCommunicationHandler(port);
    m_connection = new MavroCommConnectionHandler(port, qint16(number));
    QObject::connect(m_connection, &MavroCommConnectionHandler::linkChanged, m_communication,
                     &MavroCommCommunicationHandler::setLink, Qt::DirectConnection);
    m_connection->moveToThread(&m_worker);
    m_communication->moveToThread(&m_worker);
    m_worker.start();
}

LinkSession::~LinkSession()
{
    MavroCommConnectionHandler *connection = m_connection;
    MavroCommCommunicationHandler *communication = m_communication;
    QMetaObject::invokeMethod(
        connection,
        [connection, communication, this] {
            communication->stopPolling();
            emit connection->disconnecting();
            communication->deleteLater();
            connection->deleteLater();
            m_worker.quit();
        },
        Qt::QueuedConnection);
    m_worker.wait();
}

bool LinkSession::open(QString *error)
{
    QEventLoop loop;
    bool connected = false;
    QString reason;
    QObject context;
    QObject::connect(m_connection, &ConnectionHandler::connected, &context, [&] {
        connected = true;
        loop.quit();
    });
    QObject::connect(m_connection, &ConnectionHandler::errorReceived, &context,
                     [&](const QString &text) { reason = text; });
    QObject::connect(m_connection, &ConnectionHandler::error, &context, [&] { loop.quit(); });
    m_connection->connectToDevice();
    loop.exec();
    if (!connected && error) {
        *error = reason.isEmpty() ? QStringLiteral("the adapter did not connect") : reason;
    }
    return connected;
}

bool LinkSession::exchange(const std::function<void()> &request, QByteArray *data, QString *error)
{
    bool ok = false;
    QString reason;
    MavroCommCommunicationHandler *communication = m_communication;
    QMetaObject::invokeMethod(
        communication,
        [&] {
            // The handler answers from inside the request, on this thread.
            QObject context;
            QObject::connect(communication, &CommunicationHandler::valueReceived, &context,
                             [&](const QByteArray &value) {
                                 ok = true;
                                 if (data) {
                                     *data = value;
                                 }
                             });
            QObject::connect(communication, &CommunicationHandler::writeFinished, &context,
                             [&] { ok = true; });
            const auto failed = [&](const QString &text) { reason = text; };
            QObject::connect(communication, &CommunicationHandler::errorOccurred, &context, failed);
            QObject::connect(communication, &CommunicationHandler::connectionError, &context,
                             failed);
            QObject::connect(communication, &CommunicationHandler::writeFailed, &context, failed);
            request();
        },
        Qt::BlockingQueuedConnection);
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

void LinkSession::watchEvents(int seconds, const std::function<void(uint, ushort, ushort)> &onEvent)
{
    QObject context;
    QObject::connect(m_communication, &CommunicationHandler::eventReceived, &context,
                     [&](uint code, ushort mode, ushort type) { onEvent(code, mode, type); });
    QMetaObject::invokeMethod(m_communication, &CommunicationHandler::startPolling,
                              Qt::QueuedConnection);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    QMetaObject::invokeMethod(m_communication, &CommunicationHandler::stopPolling,
                              Qt::BlockingQueuedConnection);
    // Events fetched by the last polls are still on their way.
    QCoreApplication::sendPostedEvents(&context);
}
