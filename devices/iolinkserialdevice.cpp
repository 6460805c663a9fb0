#include "devices/iolinkserialdevice.h"

#include "communication/mavrocommcommunicationhandler.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/logcategory.h"
#include "devices/mavrocommconnectionhandler.h"
#include "devices/portprobe.h"
#include "devices/sensorevent.h"
#include "devices/serialportregistry.h"

#include <QCoreApplication>
#include <QDebug>

#include <utility>

IOLinkSerialDevice::IOLinkSerialDevice(const SerialPortDescription &port, QObject *parent,
                                       LibraryCallWatch *identificationWatch)
    : IOLinkSerialDevice(PortProbe::run(port, identificationWatch), parent)
{
}

IOLinkSerialDevice::IOLinkSerialDevice(const PortProbe &probe, QObject *parent)
    : IOLinkDevice(parent)
    , m_port(probe.port)
    , m_portNumber(probe.portNumber)
    , m_accessProblem(probe.accessProblem)
    , m_identified(probe.identity.identified)
{
    const SerialPortDescription &port = m_port;
    qCDebug(lcDevices) << Q_FUNC_INFO << port.description << port.name << port.serialNumber
                       << port.systemLocation << port.manufacturer << port.vendorIdentifier
                       << port.productIdentifier;
    auto *communication = new MavroCommCommunicationHandler(port);
    auto *link = new MavroCommConnectionHandler(port, qint16(m_portNumber));
    // On the worker, as soon as the link opens and before it closes: nothing is sent to a link
    // that is going away.
    connect(link, &MavroCommConnectionHandler::linkChanged, communication,
            &MavroCommCommunicationHandler::setLink, Qt::DirectConnection);
    setHandlers(communication, link);
    const SensorIdentity &identity = probe.identity;
    setIdentity(identity.vendorName, identity.productId, identity.productName,
                identity.serialNumber, identity.hardwareRevision, identity.firmwareRevision);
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
    retireLink(linkClosedAction());
}

// Description "Adapter" and manufacturer "Maker" give "Adapter - Maker". If one is empty the other
// stands alone, and with both empty the port name is used.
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

bool IOLinkSerialDevice::prepareConnect()
{
    if (m_portNumber < 0) {
        emit alertTextChanged(m_accessProblem);
        return false;
    }
    // The worker waits for an identification that may still run on the scanning thread, and
    // for earlier links of the port to be closed. A claim of this device's own that is still
    // held (a connect asked for again) is replaced.
    SerialPortRegistry &registry = SerialPortRegistry::instance();
    const quint64 previous = std::exchange(m_claim, registry.claim(m_portNumber));
    if (previous != 0) {
        registry.release(m_portNumber, previous);
    }
    static_cast<MavroCommConnectionHandler *>(getConnectionHandler())->setClaim(m_claim);
    return true;
}

std::function<void()> IOLinkSerialDevice::linkClosedAction()
{
    // The claim of this attempt; a newer one (a connect made meanwhile) stays.
    const int port = m_portNumber;
    // Copied when the action is made, not when it runs. If claim 7 is falling back to notConnected
    // and a new connect sets m_claim to 8, the queued action still releases 7. The member is not
    // reset, so the destructor can pass the same claim to release() again.
    const quint64 claim = m_claim;
    return [port, claim] {
        if (claim != 0) {
            SerialPortRegistry::instance().release(port, claim);
        }
    };
}

// The communication handler has the link already: the connection handler hands it over on the
// worker (linkChanged), before it reports connected and before it closes the link.
void IOLinkSerialDevice::onConnected()
{
    qCDebug(lcDevices) << Q_FUNC_INFO << identifier();
}

void IOLinkSerialDevice::onDisconnected()
{
    qCDebug(lcDevices) << Q_FUNC_INFO << identifier();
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
