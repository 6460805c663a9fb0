#include "communication/serialportdescription.h"

#include <QFileInfo>
#include <QSerialPortInfo>

SerialPortDescription SerialPortDescription::fromPortInfo(const QSerialPortInfo &info)
{
    SerialPortDescription port;
    port.name = info.portName();
    port.systemLocation = info.systemLocation();
    port.description = info.description();
    port.manufacturer = info.manufacturer();
    port.serialNumber = info.serialNumber();
    port.hasVendorIdentifier = info.hasVendorIdentifier();
    port.vendorIdentifier = info.vendorIdentifier();
    port.hasProductIdentifier = info.hasProductIdentifier();
    port.productIdentifier = info.productIdentifier();
    return port;
}

SerialPortDescription SerialPortDescription::fromDevicePath(const QString &devicePath)
{
    SerialPortDescription port;
    // Named as Qt names the ports it lists: the path below /dev ("pts/3", not "3").
    const QString devices = QStringLiteral("/dev/");
    port.name = devicePath.startsWith(devices) ? devicePath.mid(devices.size())
                                               : QFileInfo(devicePath).fileName();
    port.systemLocation = devicePath;
    return port;
}
