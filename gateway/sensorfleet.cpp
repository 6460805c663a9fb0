#include "gateway/sensorfleet.h"

#include "communication/communicationhandler.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkserialdevice.h"
#include "devices/sensorevent.h"
#include "gateway/logcategory.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>

namespace {

constexpr int MaxAliasLength = 32;

const QString connectedState = QStringLiteral("connected");
const QString notConnectedState = QStringLiteral("notConnected");
const QString syncingState = QStringLiteral("syncing");

// The interface's words for a severity; one the program does not know is a warning.
QString severityWord(SensorEvent::Severity severity)
{
    switch (severity) {
    case SensorEvent::Error:
        return QStringLiteral("ERROR");
    case SensorEvent::Notification:
        return QStringLiteral("NOTICE");
    case SensorEvent::Warning:
    case SensorEvent::UnknownSeverity:
        break;
    }
    return QStringLiteral("WARNING");
}

} // namespace

GatewaySensor::GatewaySensor(std::unique_ptr<IOLinkSerialDevice> device, int masterNumber,
                             const QString &alias, QObject *parent)
    : QObject(parent)
    , m_device(std::move(device))
    , m_masterNumber(masterNumber)
    , m_alias(alias)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_keep && m_device->getState() == notConnectedState) {
            m_device->connectToDevice();
        }
    });
    connect(m_device.get(), &IOLinkDevice::stateChanged, this, &GatewaySensor::onStateChanged);
    m_modelWatch.setSingleShot(true);
    connect(&m_modelWatch, &QTimer::timeout, this, [this] {
        if (m_keep && m_device->getState() == syncingState && !m_device->getIOLinkWrapper()) {
            qCWarning(lcGateway) << "Sensor" << m_alias << "has no device model after"
                                 << ModelWatchMs << "ms of syncing; connecting again";
            m_device->disconnectFromDevice();
        }
    });
    // Both come from the device's worker thread.
    CommunicationHandler *communication = m_device->getCommunicationHandler();
    connect(
        communication, &CommunicationHandler::processDataReceived, this,
        [this](const QByteArray &frame) {
            m_frame = frame;
            m_frameAge.start();
        },
        Qt::QueuedConnection);
    connect(communication, &CommunicationHandler::eventReceived, this,
            &GatewaySensor::onDeviceEvent, Qt::QueuedConnection);
}

GatewaySensor::~GatewaySensor() = default;

QString GatewaySensor::defaultAlias() const
{
    return QStringLiteral("master%1port1").arg(m_masterNumber);
}

bool GatewaySensor::isNamed(const QString &alias) const
{
    return alias == m_alias || alias == defaultAlias();
}

bool GatewaySensor::hasIodd() const
{
    return !m_device->getIoddPath().isEmpty();
}

bool GatewaySensor::isOnline() const
{
    return m_device->getState() == connectedState && m_device->getIOLinkWrapper();
}

IOLinkWrapper *GatewaySensor::model() const
{
    return isOnline() ? m_device->getIOLinkWrapper() : nullptr;
}

QString GatewaySensor::state() const
{
    return m_device->getState();
}

bool GatewaySensor::isInputValid() const
{
    return isOnline() && m_frameAge.isValid() && m_frameAge.elapsed() < FrameValidMs;
}

void GatewaySensor::keepConnected()
{
    // Without an IODD the program's back end cannot build the device model it connects with.
    if (!hasIodd() || !m_device->isIdentified()) {
        qCInfo(lcGateway) << "Not connecting" << m_device->identifier()
                          << (hasIodd() ? "(no sensor answered)" : "(no IODD in the catalogue)");
        return;
    }
    m_keep = true;
    m_retryMs = FirstRetryMs;
    if (m_started && m_device->getState() == notConnectedState) {
        m_device->connectToDevice();
    }
}

void GatewaySensor::letGo()
{
    m_keep = false;
    m_retry.stop();
    m_device->disconnectFromDevice();
}

void GatewaySensor::onStateChanged()
{
    const QString state = m_device->getState();
    const QString previous = m_lastState;
    m_lastState = state;
    qCDebug(lcGateway) << "Sensor" << m_alias << "state" << state;
    // The device's states start from the event loop, and entering the first one disconnects:
    // a connect made before that would be undone.
    if (!m_started) {
        m_started = true;
        if (m_keep && state == notConnectedState) {
            m_device->connectToDevice();
        }
        return;
    }
    if (state == syncingState) {
        m_modelWatch.start(ModelWatchMs);
        return;
    }
    if (state == connectedState) {
        m_retryMs = FirstRetryMs;
        m_wasOnline = true;
        note(QStringLiteral("NOTICE"), QStringLiteral("Sensor connected"));
        return;
    }
    // Only a connection that ended or an attempt that failed is tried again: the device
    // enters notConnected once at its start too, and a second connect while the first is
    // under way would disturb it.
    if (state != notConnectedState || previous == notConnectedState || !m_keep) {
        return;
    }
    m_frameAge.invalidate();
    if (m_wasOnline) {
        m_wasOnline = false;
        note(QStringLiteral("ERROR"), QStringLiteral("Sensor connection lost"));
    }
    qCInfo(lcGateway) << "Connecting" << m_alias << "again in" << m_retryMs << "ms";
    m_retry.start(m_retryMs);
    m_retryMs = qMin(m_retryMs * 2, LongestRetryMs);
}

void GatewaySensor::onDeviceEvent(uint code, ushort mode, ushort type)
{
    // Named and rated as the program's views do: by the IODD, else the port event table.
    const IOLinkWrapper *wrapper = m_device->getIOLinkWrapper();
    const SensorEvent described = SensorEvent::describe(wrapper ? wrapper->getDocument() : nullptr,
                                                        quint16(code), mode, type);
    GatewayEvent event;
    event.time = QDateTime::currentDateTimeUtc();
    event.masterNumber = m_masterNumber;
    event.hasCode = true;
    event.code = described.code;
    event.mode = described.mode;
    event.severity = severityWord(described.severity);
    event.text = described.text(QStringLiteral("en"));
    // The adapter's own codes are of its port, unless the IODD names them as the sensor's.
    if (described.tableText && described.names.isEmpty()) {
        event.origin = GatewayEvent::Port;
    } else {
        event.origin = GatewayEvent::Device;
        event.deviceAlias = m_alias;
    }
    qCDebug(lcGateway) << "Event" << m_alias << code << mode << event.text;
    emit eventReceived(event);
}

void GatewaySensor::note(const QString &severity, const QString &text)
{
    GatewayEvent event;
    event.time = QDateTime::currentDateTimeUtc();
    event.origin = GatewayEvent::Port;
    event.severity = severity;
    event.masterNumber = m_masterNumber;
    event.text = text;
    emit eventReceived(event);
}

SensorFleet::SensorFleet(QObject *parent)
    : QObject(parent)
{
}

SensorFleet::~SensorFleet()
{
    // The devices end their worker threads as they go.
    qDeleteAll(m_sensors);
}

QString SensorFleet::jsonName(const QString &text)
{
    QString name = text;
    static const QRegularExpression others(QStringLiteral("[^A-Za-z0-9_]"));
    name.replace(others, QStringLiteral("_"));
    if (!name.isEmpty() && name.at(0).isDigit()) {
        name.prepend(QLatin1Char('_'));
    }
    return name;
}

GatewaySensor *SensorFleet::add(std::unique_ptr<IOLinkSerialDevice> device)
{
    const int masterNumber = m_sensors.size() + 1;
    const QString serial = jsonName(device->getSerialNumber());
    const QString product = jsonName(device->getProductId().isEmpty() ? device->getProductName()
                                                                      : device->getProductId());
    QString alias;
    if (!serial.isEmpty()) {
        const int room = MaxAliasLength - serial.size() - 1;
        alias = room > 0 && !product.isEmpty() ? product.left(room) + '_' + serial
                                               : serial.right(MaxAliasLength);
    }
    if (alias.isEmpty() || byAlias(alias)) {
        alias = QStringLiteral("master%1port1").arg(masterNumber);
    }
    auto *sensor = new GatewaySensor(std::move(device), masterNumber, alias, this);
    connect(sensor, &GatewaySensor::eventReceived, this,
            [this](const GatewayEvent &event) { m_history.add(event); });
    m_sensors.append(sensor);
    qCInfo(lcGateway) << "Master" << masterNumber << sensor->device()->identifier() << "serves"
                      << alias;
    return sensor;
}

GatewaySensor *SensorFleet::byMaster(int masterNumber) const
{
    return masterNumber >= 1 && masterNumber <= m_sensors.size() ? m_sensors.at(masterNumber - 1)
                                                                 : nullptr;
}

GatewaySensor *SensorFleet::byAlias(const QString &alias) const
{
    for (GatewaySensor *sensor : m_sensors) {
        if (sensor->isNamed(alias)) {
            return sensor;
        }
    }
    return nullptr;
}

void SensorFleet::keepConnected()
{
    for (GatewaySensor *sensor : m_sensors) {
        sensor->keepConnected();
    }
}

void SensorFleet::shutDown(int timeoutMs)
{
    for (GatewaySensor *sensor : m_sensors) {
        sensor->letGo();
    }
    QElapsedTimer clock;
    clock.start();
    const auto allDown = [this] {
        for (GatewaySensor *sensor : m_sensors) {
            if (sensor->state() != notConnectedState) {
                return false;
            }
        }
        return true;
    };
    while (!allDown() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
