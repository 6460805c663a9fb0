#include "devices/iolinkserialdevice.h"

#include "communication/mavrocommcommunicationhandler.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/logcategory.h"
#include "devices/mavrocommconnectionhandler.h"
#include "devices/sensoridentification.h"
#include "devices/serialportaccess.h"
#include "devices/serialportregistry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>

namespace {

struct EventEntry
{
    uint code;
    const char *text;
};

// The dash in these texts is U+2013.
const EventEntry eventTable[] = {
    {0x1800, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "No Device (communication)")},
    {0x1801, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Startup parametrization error \u2013 check parameter")},
    {0x1802, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Incorrect VendorID \u2013 Inspection Level mismatch")},
    {0x1803, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Incorrect DeviceID \u2013 Inspection Level mismatch")},
    {0x1804,
     QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Short circuit at C/Q \u2013 check wire connection")},
    {0x1805, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Overtemperature \u2013 check Master temperature and load")},
    {0x1806,
     QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Short circuit at L+ \u2013 check wire connection")},
    {0x1807, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Overcurrent at L+ \u2013 check power supply (e.g. L1+)")},
    {0x1809, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Backup inconsistency \u2013 memory out of range (2048 octets)")},
    {0x180A, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Backup inconsistency \u2013 identity fault")},
    {0x180B, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Backup inconsistency \u2013 Data Storage unspecific error")},
    {0x180C, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Backup inconsistency \u2013 upload fault")},
    {0x180D,
     QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Parameter inconsistency \u2013 download fault")},
    {0x180E, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "P24 (Class B) missing or undervoltage")},
    {0x180F,
     QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                       "Short circuit at P24 (Class B) \u2013 check wire connection (e.g. L2+)")},
    {0x1810, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Short circuit at I/Q \u2013 check wiring")},
    {0x1811, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Short circuit at C/Q (if digital output) \u2013 check wiring")},
    {0x1812, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Overcurrent at I/Q \u2013 check load")},
    {0x1813, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Overcurrent at C/Q (if digital output) \u2013 check load")},
    {0x6000, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Invalid cycle time")},
    {0x6001, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Revision fault \u2013 incompatible protocol version")},
    {0x6002,
     QT_TRANSLATE_NOOP("IOLinkSerialDevice", "ISDU batch failed \u2013 parameter inconsistency?")},
    {0xFF21, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "DL: Device plugged in \u2013 PD stop")},
    {0xFF22, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Device communication lost")},
    {0xFF23, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Data Storage identification mismatch")},
    {0xFF24, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Data Storage buffer overflow")},
    {0xFF25, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Data Storage parameter access denied")},
    {0xFF26, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Port status changed")},
    {0xFF27, QT_TRANSLATE_NOOP("IOLinkSerialDevice",
                               "Data Storage upload completed and new data object available")},
    {0xFF31, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Incorrect Event signalling")},
    {0xFF91, QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Data Storage upload request")},
};

const char *const modeTexts[] = {
    nullptr,
    QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Single Shot"),
    QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Disappear"),
    QT_TRANSLATE_NOOP("IOLinkSerialDevice", "Appear"),
};

const QHash<uint, const char *> &eventTexts()
{
    static const QHash<uint, const char *> texts = [] {
        QHash<uint, const char *> table;
        for (const EventEntry &entry : eventTable) {
            table.insert(entry.code, entry.text);
        }
        return table;
    }();
    return texts;
}

} // namespace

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

QString IOLinkSerialDevice::eventTableText(uint eventCode)
{
    const char *text = eventTexts().value(eventCode);
    return text ? QCoreApplication::translate("IOLinkSerialDevice", text) : QString();
}

QString IOLinkSerialDevice::eventModeText(ushort eventMode)
{
    if (eventMode >= 1 && eventMode <= 3) {
        return QCoreApplication::translate("IOLinkSerialDevice", modeTexts[eventMode]);
    }
    return tr("Undefined");
}

QString IOLinkSerialDevice::fallbackEventName(uint eventCode)
{
    const QString text = eventTableText(eventCode);
    return text.isEmpty() ? tr("Undefined") : text;
}

void IOLinkSerialDevice::onEventReceived(uint eventCode, ushort eventMode)
{
    QString name;
    if (IOLinkWrapper *model = getIOLinkWrapper()) {
        name = model->translateEvent(eventCode);
    }
    // A text id without text comes back as "failed": no better than none.
    if (name.isEmpty() || name == QLatin1String("failed")) {
        name = fallbackEventName(eventCode);
    }
    const QString code = QStringLiteral("0x") + QString::number(eventCode, 16).toUpper();
    emit alertTextChanged(
        tr("Event: %1\nCode: %2\nMode: %3").arg(name, code, eventModeText(eventMode)));
}
