#include "devices/mavrocommconnectionhandler.h"

#include "devices/logcategory.h"
#include "mavrocomm.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

namespace {

constexpr uint8_t OperateMode = 5;
constexpr uint8_t InactiveMode = 0;

} // namespace

MavroCommConnectionHandler::MavroCommConnectionHandler(const SerialPortDescription &port,
                                                       qint16 portNumber, QObject *parent)
    : ConnectionHandler(parent)
    , m_port(port)
    , m_portNumber(portNumber)
{
    qCDebug(lcDevices) << Q_FUNC_INFO << port.systemLocation << portNumber;
    uint16_t major = 0;
    uint16_t minor = 0;
    if (mst_GetVersion(&major, &minor) == 0) {
        qCInfo(lcDevices, "IOLink mavroDLL version: %d.%d", major, minor);
    } else {
        reportError();
    }
    init();
}

MavroCommConnectionHandler::MavroCommConnectionHandler(const SerialPortDescription &port,
                                                       QObject *parent)
    : MavroCommConnectionHandler(port, portNumberFromLocation(port.systemLocation), parent)
{
}

qint16 MavroCommConnectionHandler::portNumberFromLocation(const QString &location)
{
    int start = location.size();
    while (start > 0 && location.at(start - 1) >= '0' && location.at(start - 1) <= '9') {
        --start;
    }
    if (start == location.size()) {
        return -1;
    }
    bool ok = false;
    const int number = location.mid(start).toInt(&ok, 10);
    return ok && number <= MAVROCOMM_MAX_COM_PORT ? qint16(number) : qint16(-1);
}

void MavroCommConnectionHandler::onStateConnectingEntered()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    QTimer::singleShot(ConnectDelayMs, this, &MavroCommConnectionHandler::mavroConnect);
}

void MavroCommConnectionHandler::onStateNotConnectedEntered()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    mavroDisconnect();
}

void MavroCommConnectionHandler::mavroConnect()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    if (!connectAdapter()) {
        emit error();
        return;
    }
    emit linkChanged(m_link);
    emit connected();
}

bool MavroCommConnectionHandler::connectAdapter()
{
    QMutexLocker locker(&m_mutex);
    if (m_portNumber < 0) {
        qstrncpy(
            m_errorText,
            qPrintable(QStringLiteral("No COM port number in \"%1\".").arg(m_port.systemLocation)),
            sizeof m_errorText);
        reportError();
        return false;
    }
    const uint8_t port = uint8_t(m_portNumber);
    const QByteArray path = m_port.systemLocation.toLocal8Bit();
    if (comm_SetPortDevice(port, path.constData(), m_errorText) != 0) {
        reportError();
        return false;
    }
    // Exactly the one port: another number may belong to another adapter of this program.
    const int16_t link = mst_Connect(port, port, m_errorText);
    if (link < 0) {
        reportError();
        return false;
    }
    m_link = link;
    qCInfo(lcDevices) << "Connected IOLink: " << m_port.systemLocation;

    MstConfig config = {};
    if (mst_GetConfig(uint16_t(link), &config, m_errorText) < 0) {
        qCCritical(lcDevices) << "GetConfig error:" << QString::fromUtf8(m_errorText);
        reportError();
        return false;
    }
    qCInfo(lcDevices) << "- Config:"
                      << "vendor id" << config.vendorId << "device id" << config.deviceId
                      << "revision id" << int(config.revisionId) << "serial number"
                      << QString::fromLatin1(config.serialNumber);
    qCInfo(lcDevices) << "Config speed (0-2):" << int(config.realBaudrate);

    uint8_t state = 0;
    const int16_t result =
        mst_SetOperatingMode(uint16_t(link), OperateMode, OperateMode, &state, m_errorText);
    if (result != 0) {
        qCCritical(lcDevices) << "SetOperatingMode error: " << result << ", "
                              << QString::fromUtf8(m_errorText);
        reportError();
        return false;
    }
    return true;
}

void MavroCommConnectionHandler::mavroDisconnect()
{
    QMutexLocker locker(&m_mutex);
    const qint16 link = m_link;
    if (link < 0) {
        return;
    }
    emit linkChanged(-1);
    qCInfo(lcDevices) << Q_FUNC_INFO << "Setting mode to inactive" << m_port.systemLocation;
    uint8_t state = 0;
    if (mst_SetOperatingMode(uint16_t(link), InactiveMode, InactiveMode, &state, m_errorText) !=
        0) {
        qCWarning(lcDevices) << "Ignoring SetOperatingMode error on disconnect.";
        reportError();
    }
    qCInfo(lcDevices) << Q_FUNC_INFO << "Disconnecting" << m_port.systemLocation;
    const int16_t result = mst_Disconnect(uint16_t(link), m_errorText);
    m_link = -1;
    if (result < 0) {
        reportError();
    }
}

void MavroCommConnectionHandler::reportError()
{
    const QString text = QString::fromUtf8(m_errorText);
    qCCritical(lcDevices) << "MavroComm error: " << m_port.systemLocation << text;
    emit errorReceived(text);
}
