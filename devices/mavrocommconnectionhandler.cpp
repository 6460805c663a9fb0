#include "devices/mavrocommconnectionhandler.h"

#include "devices/logcategory.h"
#include "devices/serialportregistry.h"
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
        reportError(QString::fromUtf8(m_errorText));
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
    // One timer: a connect that is called off and asked for again within the delay starts
    // one sequence, not two.
    if (!m_connectTimer) {
        m_connectTimer = new QTimer(this);
        m_connectTimer->setSingleShot(true);
        m_connectTimer->setInterval(ConnectDelayMs);
        connect(m_connectTimer, &QTimer::timeout, this, &MavroCommConnectionHandler::mavroConnect);
    }
    m_connectTimer->start();
}

void MavroCommConnectionHandler::onStateNotConnectedEntered()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    if (m_connectTimer) {
        m_connectTimer->stop();
    }
    mavroDisconnect();
}

void MavroCommConnectionHandler::mavroConnect()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    switch (connectAdapter()) {
    case Outcome::Failed:
        emit error();
        return;
    case Outcome::CalledOff:
        // Back to not connected, which closes what was opened.
        emit disconnecting();
        return;
    case Outcome::Connected:
        break;
    }
    emit linkChanged(m_link);
    emit connected();
}

MavroCommConnectionHandler::Outcome MavroCommConnectionHandler::connectAdapter()
{
    QMutexLocker locker(&m_mutex);
    if (m_portNumber < 0) {
        qstrncpy(
            m_errorText,
            qPrintable(QStringLiteral("No COM port number in \"%1\".").arg(m_port.systemLocation)),
            sizeof m_errorText);
        reportError(QString::fromUtf8(m_errorText));
        return Outcome::Failed;
    }
    // An identification of the port may still run on the scanning thread, or an earlier link
    // of the port still be closing.
    if (!SerialPortRegistry::instance().waitUntilFree(m_portNumber, m_claim,
                                                      [this] { return isConnectWanted(); })) {
        return Outcome::CalledOff;
    }
    const uint8_t port = uint8_t(m_portNumber);
    const QByteArray path = m_port.systemLocation.toLocal8Bit();
    if (comm_SetPortDevice(port, path.constData(), m_errorText) != 0) {
        return failConnect();
    }
    int16_t link = 0;
    {
        // Exactly the one port: another number may belong to another adapter of this program.
        const LibraryCallWatch::Call call(callWatch(), LibraryCallWatch::SearchBudgetMs);
        link = mst_Connect(port, port, m_errorText);
    }
    if (link < 0) {
        // The library names the port by its number, which means nothing to the user.
        return failConnect(link == MAVROCOMM_ERROR_NOT_FOUND ? tr("No adapter answered.")
                                                             : QString::fromUtf8(m_errorText));
    }
    m_link = link;
    qCInfo(lcDevices) << "Connected IOLink: " << m_port.systemLocation;
    if (!isConnectWanted()) {
        return failConnect();
    }

    MstConfig config = {};
    int16_t result = 0;
    {
        const LibraryCallWatch::Call call(callWatch(), LibraryCallWatch::ConfigBudgetMs);
        result = mst_GetConfig(uint16_t(link), &config, m_errorText);
    }
    if (result < 0) {
        qCCritical(lcDevices) << "GetConfig error:" << QString::fromUtf8(m_errorText);
        return failConnect();
    }
    qCInfo(lcDevices) << "- Config:"
                      << "vendor id" << config.vendorId << "device id" << config.deviceId
                      << "revision id" << int(config.revisionId) << "serial number"
                      << QString::fromLatin1(config.serialNumber);
    qCInfo(lcDevices) << "Config speed (0-2):" << int(config.realBaudrate);
    if (!isConnectWanted()) {
        return failConnect();
    }

    uint8_t state = 0;
    {
        const LibraryCallWatch::Call call(callWatch(), LibraryCallWatch::OperatingModeBudgetMs);
        result =
            mst_SetOperatingMode(uint16_t(link), OperateMode, OperateMode, &state, m_errorText);
    }
    if (result != 0) {
        qCCritical(lcDevices) << "SetOperatingMode error: " << result << ", "
                              << QString::fromUtf8(m_errorText);
        return failConnect();
    }
    return isConnectWanted() ? Outcome::Connected : Outcome::CalledOff;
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
    // The user has nothing to do about a link that does not close cleanly (mostly one whose
    // adapter has gone): the failures are logged only.
    uint8_t state = 0;
    if (mst_SetOperatingMode(uint16_t(link), InactiveMode, InactiveMode, &state, m_errorText) !=
        0) {
        qCWarning(lcDevices) << "Ignoring SetOperatingMode error on disconnect."
                             << m_port.systemLocation << QString::fromUtf8(m_errorText);
    }
    qCInfo(lcDevices) << Q_FUNC_INFO << "Disconnecting" << m_port.systemLocation;
    const int16_t result = mst_Disconnect(uint16_t(link), m_errorText);
    m_link = -1;
    if (result < 0) {
        qCWarning(lcDevices) << "Disconnect error:" << m_port.systemLocation
                             << QString::fromUtf8(m_errorText);
    }
}

MavroCommConnectionHandler::Outcome MavroCommConnectionHandler::failConnect(const QString &detail)
{
    const QString reason = detail.isNull() ? QString::fromUtf8(m_errorText) : detail;
    if (!isConnectWanted()) {
        // Nobody waits for this connection any more.
        qCInfo(lcDevices) << "Connect called off:" << m_port.systemLocation << reason;
        return Outcome::CalledOff;
    }
    reportError(tr("Cannot connect the adapter on %1.").arg(m_port.systemLocation) +
                QStringLiteral("\n\n") + reason);
    return Outcome::Failed;
}

void MavroCommConnectionHandler::reportError(const QString &text)
{
    qCCritical(lcDevices) << "MavroComm error: " << m_port.systemLocation << text;
    emit errorReceived(text);
}
