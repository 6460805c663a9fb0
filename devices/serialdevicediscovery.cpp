#include "devices/serialdevicediscovery.h"

#include "devices/iolinkserialdevice.h"
#include "devices/logcategory.h"
#include "devices/serialportregistry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSet>

SerialDeviceDiscovery::SerialDeviceDiscovery(QObject *parent)
    : QObject(parent)
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    qRegisterMetaType<IOLinkDevice *>("IOLinkDevice*");
    qRegisterMetaType<SerialPortDescription>("SerialPortDescription");
    qRegisterMetaType<PortProbe>("PortProbe");
    m_probes.setMaxThreadCount(ProbeWorkers);
    connect(this, &SerialDeviceDiscovery::scanningRequested, this,
            &SerialDeviceDiscovery::runSerialScan, Qt::QueuedConnection);
    connect(this, &SerialDeviceDiscovery::probeFinished, this,
            &SerialDeviceDiscovery::onProbeFinished, Qt::QueuedConnection);
}

SerialDeviceDiscovery::~SerialDeviceDiscovery()
{
    // A probe that has not begun yet finds the stop and leaves its port alone.
    m_handOver.stop();
    m_probes.waitForDone();
}

void SerialDeviceDiscovery::requestStop()
{
    m_handOver.stop();
}

void SerialDeviceDiscovery::startScan(IOLinkDevice *currentDevice, const QStringList &listedIds)
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    // The id is taken here, on the caller's thread: the device may be gone by the time the
    // scan runs.
    emit scanningRequested(currentDevice ? currentDevice->identifier() : QString(), listedIds);
}

QList<SerialPortDescription> SerialDeviceDiscovery::extraPorts()
{
    QList<SerialPortDescription> ports;
    const QString paths = qEnvironmentVariable("PARVELLA_EXTRA_PORTS");
    for (const QString &path : paths.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        ports << SerialPortDescription::fromDevicePath(path);
    }
    return ports;
}

QList<SerialPortDescription> SerialDeviceDiscovery::availablePorts()
{
    QList<SerialPortDescription> candidates;
    if (qEnvironmentVariable("PARVELLA_SYSTEM_PORTS") != QLatin1String("0")) {
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
            candidates << SerialPortDescription::fromPortInfo(info);
        }
    }
    candidates << extraPorts();

    QList<SerialPortDescription> ports;
    QSet<QString> seen;
    for (const SerialPortDescription &port : qAsConst(candidates)) {
        const QString key = SerialPortRegistry::deviceKey(port.systemLocation);
        if (!seen.contains(key)) {
            seen.insert(key);
            ports << port;
        }
    }
    return ports;
}

void SerialDeviceDiscovery::setScanning(bool scanning)
{
    m_scanning = scanning;
    emit scanningChanged();
}

QString SerialDeviceDiscovery::stateOf(const SerialPortDescription &port)
{
    // A device node made anew (an adapter plugged in again) has a new change time.
    const QFileInfo node(SerialPortRegistry::deviceKey(port.systemLocation));
    return QStringList{port.description,
                       port.manufacturer,
                       port.serialNumber,
                       QString::number(port.vendorIdentifier),
                       QString::number(port.productIdentifier),
                       QString::number(node.metadataChangeTime().toMSecsSinceEpoch())}
        .join(QLatin1Char('\n'));
}

void SerialDeviceDiscovery::runSerialScan(QString currentDeviceId, QStringList listedIds)
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    // A stop stays: a scan queued behind it finds it.
    if (m_handOver.isStopped()) {
        return;
    }
    if (m_probesUnderWay > 0) {
        m_queuedScan = ScanRequest{currentDeviceId, listedIds};
        return;
    }
    setScanning(true);
    const QList<SerialPortDescription> ports = availablePorts();
    QStringList identifiers;
    QSet<QString> keys;
    for (const SerialPortDescription &port : ports) {
        identifiers << port.systemLocation;
        keys.insert(SerialPortRegistry::deviceKey(port.systemLocation));
    }
    emit portsListed(identifiers);
    // A port that went is probed anew when it comes back.
    for (auto known = m_known.begin(); known != m_known.end();) {
        known = keys.contains(known.key()) ? std::next(known) : m_known.erase(known);
    }
    for (const SerialPortDescription &port : ports) {
        if (!currentDeviceId.isEmpty() && port.systemLocation == currentDeviceId) {
            continue;
        }
        if (needsProbe(port, listedIds)) {
            startProbe(port);
        }
    }
    if (m_probesUnderWay == 0) {
        onDeviceScanFinished();
    }
}

bool SerialDeviceDiscovery::needsProbe(const SerialPortDescription &port,
                                       const QStringList &listedIds)
{
    const auto known = m_known.find(SerialPortRegistry::deviceKey(port.systemLocation));
    if (known == m_known.end() || !known->settled || !listedIds.contains(port.systemLocation) ||
        known->state != stateOf(port)) {
        return true;
    }
    if (known->silent && ++known->scansSkipped >= SilentPortRescans) {
        return true;
    }
    qCDebug(lcDevices) << "-- Serial device unchanged, not probed:" << port.systemLocation;
    return false;
}

void SerialDeviceDiscovery::startProbe(const SerialPortDescription &port)
{
    qCInfo(lcDevices) << "-- Serial device:" << port.description << port.name << port.manufacturer
                      << "serial s/n:" << port.serialNumber;
    m_probedStates.insert(SerialPortRegistry::deviceKey(port.systemLocation), stateOf(port));
    ++m_probesUnderWay;
    m_probes.start([this, port] {
        PortProbe probe;
        probe.port = port;
        if (m_handOver.isStopped()) {
            emit probeFinished(probe, false);
            return;
        }
        SerialPortRegistry &registry = SerialPortRegistry::instance();
        const int number = registry.portNumber(port.systemLocation);
        // Probing a port in use would close its live link. A device that is still closing its
        // link (just disconnected or deleted) gives the port up soon: the probe waits for that.
        if (number >= 0 && !registry.beginProbe(number, ClosingLinkWaitMs)) {
            qCInfo(lcDevices) << "-- Serial device in use, not probed:" << port.systemLocation;
            emit probeFinished(probe, false);
            return;
        }
        probe = PortProbe::run(port);
        if (number >= 0) {
            registry.endProbe(number);
        }
        emit probeFinished(probe, true);
    });
}

void SerialDeviceDiscovery::onProbeFinished(PortProbe probe, bool probed)
{
    --m_probesUnderWay;
    const QString key = SerialPortRegistry::deviceKey(probe.port.systemLocation);
    const QString state = m_probedStates.take(key);
    if (probed) {
        const SensorIdentity &identity = probe.identity;
        KnownPort &known = m_known[key];
        known.state = state;
        known.silent = probe.accessProblem.isEmpty() && !identity.adapterAnswered;
        known.settled = known.silent || (identity.identified && identity.failedReads.isEmpty());
        known.scansSkipped = 0;
        reportDevice(probe);
    }
    if (m_probesUnderWay > 0) {
        return;
    }
    onDeviceScanFinished();
    if (m_queuedScan) {
        const ScanRequest request = *std::exchange(m_queuedScan, std::nullopt);
        runSerialScan(request.currentDeviceId, request.listedIds);
    }
}

void SerialDeviceDiscovery::reportDevice(const PortProbe &probe)
{
    auto *device = new IOLinkSerialDevice(probe);
    const bool handedOver = m_handOver.pass([this, device] {
        device->moveToThread(QCoreApplication::instance()->thread());
        emit deviceDiscovered(device);
    });
    if (!handedOver) {
        // Nobody is left to take it over.
        delete device;
    }
}

void SerialDeviceDiscovery::onDeviceScanFinished()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    qCInfo(lcDevices) << "IOLink device scan finished.";
    setScanning(false);
}
