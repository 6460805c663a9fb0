#pragma once

#include <QMetaType>
#include <QString>

class QSerialPortInfo;

// What the program knows of one serial port, from the system's port list or from a device
// path alone (a pseudo-terminal, a port given by hand). Copied freely between threads.
struct SerialPortDescription
{
    QString name;           // the port's name, e.g. "ttyUSB0"
    QString systemLocation; // the device path, e.g. "/dev/ttyUSB0"
    QString description;
    QString manufacturer;
    QString serialNumber;
    quint16 vendorIdentifier = 0;
    quint16 productIdentifier = 0;
    bool hasVendorIdentifier = false;
    bool hasProductIdentifier = false;

    static SerialPortDescription fromPortInfo(const QSerialPortInfo &info);
    // The name is the path's last component; nothing else is known.
    static SerialPortDescription fromDevicePath(const QString &devicePath);
};

Q_DECLARE_METATYPE(SerialPortDescription)
