#include "devices/serialdevicediscovery.h"

#include "devices/iolinkserialdevice.h"
#include "devices/logcategory.h"
#include "devices/serialportregistry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSerialPortInfo>
#include <QSet>

SerialDeviceDiscovery::SerialDeviceDiscovery(QObject *parent)
    : QObject(parent)
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    qRegisterMetaType<IOLinkDevice *>("IOLinkDevice*");
    qRegisterMetaType<SerialPortDescription>("SerialPortDescription");
    connect(this, &SerialDeviceDiscovery::scanningRequested, this,
            &SerialDeviceDiscovery::runSerialScan, Qt::QueuedConnection);
}

void SerialDeviceDiscovery::requestStop()
{
    m_handOver.stop();
}

void SerialDeviceDiscovery::startScan(IOLinkDevice *currentDevice)
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    // The id is taken here, on the caller's thread: the device may be gone by the time the
    // scan runs.
    emit scanningRequested(currentDevice ? currentDevice->identifier() : QString());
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

void SerialDeviceDiscovery::runSerialScan(QString currentDeviceId)
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    // A stop stays: a scan queued behind it finds it.
    if (m_handOver.isStopped()) {
        return;
    }
    setScanning(true);
    SerialPortRegistry &registry = SerialPortRegistry::instance();
    const QList<SerialPortDescription> ports = availablePorts();
    QStringList identifiers;
    for (const SerialPortDescription &port : ports) {
        identifiers << port.systemLocation;
    }
    emit portsListed(identifiers);
    for (const SerialPortDescription &port : ports) {
        if (m_handOver.isStopped()) {
            break;
        }
        if (!currentDeviceId.isEmpty() && port.systemLocation == currentDeviceId) {
            continue;
        }
        const int number = registry.portNumber(port.systemLocation);
        // Probing a port in use would close its live link. A device that is still closing its
        // link (just disconnected or deleted) gives the port up soon: the scan waits for that.
        if (number >= 0 && !registry.beginProbe(number, ClosingLinkWaitMs)) {
            qCInfo(lcDevices) << "-- Serial device in use, not probed:" << port.systemLocation;
            continue;
        }
        onDeviceDiscovered(port);
        if (number >= 0) {
            registry.endProbe(number);
        }
    }
    onDeviceScanFinished();
}

void SerialDeviceDiscovery::onDeviceDiscovered(SerialPortDescription info)
{
    qCInfo(lcDevices) << "-- Serial device:" << info.description << info.name << info.manufacturer
                      << "serial s/n:" << info.serialNumber;
    auto *device = new IOLinkSerialDevice(info);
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
