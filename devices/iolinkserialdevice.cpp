#include "devices/iolinkserialdevice.h"

#include "communication/mavrocommcommunicationhandler.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/logcategory.h"
#include "devices/mavrocommconnectionhandler.h"
#include "devices/sensorevent.h"
#include "devices/sensoridentification.h"
#include "devices/serialportaccess.h"
#include "devices/serialportregistry.h"

#include <QCoreApplication>
#include <QDebug>

IOLinkSerialDevice::IOLinkSerialDevice(const SerialPortDescription &port, QObject *parent)
    : IOLinkDevice(parent)
    , m_port(port)
{
    qCDebug(lcDevices) << Q_FUNC_INFO << port.description << port.name << port.serialNumber
                       << port.systemLocation << port.manufacturer << port.vendorIdentifier
                       << port.productIdentifier;
    QString numberProblem;
    m_portNumber = SerialPortRegistry::instance().portNumber(port.systemLocation, &numberProblem);
    m_accessProblem =
        m_portNumber < 0 ? numberProblem : serialPortAccessProblem(port.systemLocation);

    auto *communication = new MavroCommCommunicationHandler(port);
    auto *link = new MavroCommConnectionHandler(port, qint16(m_portNumber));
    // On the worker, as soon as the link opens and before it closes: nothing is sent to a link
    // that is going away.
    connect(link, &MavroCommConnectionHandler::linkChanged, communication,
            &MavroCommCommunicationHandler::setLink, Qt::DirectConnection);
    setHandlers(communication, link);
    if (m_accessProblem.isEmpty()) {
        identify();
    } else {
        qCWarning(lcDevices) << "Serial port not usable:" << port.systemLocation << m_accessProblem;
    }
    if (!m_accessProblem.isEmpty()) {
        // The row says why it shows no sensor.
        setProductName(tr("%1 (cannot be opened)").arg(nameOfPort(port)));
    } else if (getProductName().isEmpty()) {
        setProductName(nameOfPort(port));
    }
    setAddress(port.name);
    createConnectionHandlerSignalConnections();
    connect(this, &IOLinkDevice::connectionLost, this, &IOLinkSerialDevice::onDisconnected,
            Qt::DirectConnection);
    connect(getCommunicationHandler(), &CommunicationHandler::eventReceived, this,
            &IOLinkSerialDevice::onEventReceived, Qt::QueuedConnection);
    init();
    qCInfo(lcDevices) << "Created serial device:" << port.systemLocation << getProductName()
                      << "serial s/n:" << port.serialNumber;
}

IOLinkSerialDevice::~IOLinkSerialDevice()
{
    shutDownLink(linkClosedAction());
}

QString IOLinkSerialDevice::nameOfPort(const SerialPortDescription &port)
{
    QStringList parts;
    if (!port.description.isEmpty()) {
        parts << port.description;
    }
    if (!port.manufacturer.isEmpty()) {
        parts << port.manufacturer;
    }
    return parts.isEmpty() ? port.name : parts.join(QStringLiteral(" - "));
}

void IOLinkSerialDevice::identify()
{
    const SensorIdentity identity =
        SensorIdentification::identify(m_portNumber, m_port.manufacturer);
    m_identified = identity.identified;
    setIdentity(identity.vendorName, identity.productId, identity.productName,
                identity.serialNumber, identity.hardwareRevision, identity.firmwareRevision);
}

void IOLinkSerialDevice::connectToDevice()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    if (deferConnectUntilStarted()) {
        return;
    }
    ConnectionHandler *link = getConnectionHandler();
    if (!link) {
        qCCritical(lcDevices) << "no connection handler set";
        return;
    }
    if (m_portNumber < 0) {
        emit alertTextChanged(m_accessProblem);
        return;
    }
    SerialPortRegistry &registry = SerialPortRegistry::instance();
    m_claim = registry.claim(m_portNumber);
    const int port = m_portNumber;
    // An identification of the port may still be running on the scanning thread; the worker,
    // not the UI, waits for its end.
    QMetaObject::invokeMethod(
        link,
        [link, port] {
            SerialPortRegistry::instance().waitForProbe(port);
            link->connectToDevice();
        },
        Qt::QueuedConnection);
}

std::function<void()> IOLinkSerialDevice::linkClosedAction()
{
    // The claim of this attempt; a newer one (a connect made meanwhile) stays.
    const int port = m_portNumber;
    const quint64 claim = m_claim;
    return [port, claim] {
        if (claim != 0) {
            SerialPortRegistry::instance().release(port, claim);
        }
    };
}

void IOLinkSerialDevice::onConnected()
{
    auto *communication = static_cast<MavroCommCommunicationHandler *>(getCommunicationHandler());
    auto *link = static_cast<MavroCommConnectionHandler *>(getConnectionHandler());
    if (communication && link) {
        communication->setLink(link->getLink());
    }
}

void IOLinkSerialDevice::onDisconnected()
{
    auto *communication = static_cast<MavroCommCommunicationHandler *>(getCommunicationHandler());
    if (communication) {
        communication->setLink(-1);
    }
}

void IOLinkSerialDevice::onEventReceived(uint eventCode, ushort eventMode, ushort eventType)
{
    const IOLinkWrapper *model = getIOLinkWrapper();
    SensorEvent event = SensorEvent::describe(model ? model->getDocument() : nullptr,
                                              quint16(eventCode), eventMode, eventType);
    event.deviceId = identifier();
    event.deviceName = getProductName();
    emit eventOccurred(event);
    const QString language = getLanguage();
    emit alertTextChanged(tr("Event (%1): %2\nCode: %3\nMode: %4")
                              .arg(SensorEvent::severityText(event.severity), event.text(language),
                                   SensorEvent::codeText(event.code),
                                   SensorEvent::modeText(event.mode)));
}
