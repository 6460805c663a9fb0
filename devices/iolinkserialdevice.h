#pragma once

#include "communication/serialportdescription.h"
#include "devices/iolinkdevice.h"

struct PortProbe;

class LibraryCallWatch;

// A sensor behind a mavroInterface adapter on a serial port. The sensor is identified once,
// before or when the device is created (the caller keeps others off the port meanwhile); the
// link handlers then run on the device's worker thread.
class IOLinkSerialDevice : public IOLinkDevice
{
    Q_OBJECT

public:
    // Every library call of the identification is marked in identificationWatch when one is
    // given, for a caller on another thread that will not wait for a silent adapter.
    explicit IOLinkSerialDevice(const SerialPortDescription &port, QObject *parent = nullptr,
                                LibraryCallWatch *identificationWatch = nullptr);
    // The device of a port identified before (on any thread): no library call is made here.
    explicit IOLinkSerialDevice(const PortProbe &probe, QObject *parent = nullptr);
    ~IOLinkSerialDevice() override;

    // The device path: port names repeat on Linux (pseudo-terminals, links in other folders).
    QString identifier() const override { return m_port.systemLocation; }
    bool isIdentified() const override { return m_identified; }
    SerialPortDescription getPort() const { return m_port; }
    // The library's number for the port; -1 when it has none.
    int getPortNumber() const { return m_portNumber; }
    // Why the port cannot be used (no permission, no port number); empty when it can.
    QString getAccessProblem() const override { return m_accessProblem; }

public slots:
    void onConnected() override;
    void onDisconnected();
    // One event of the sensor or its port; the type is the qualifier's TYPE bits (0: none).
    void onEventReceived(uint eventCode, ushort eventMode, ushort eventType = 0);

protected:
    // Claims the port; refuses a port without library number.
    bool prepareConnect() override;
    std::function<void()> linkClosedAction() override;

private:
    static QString nameOfPort(const SerialPortDescription &port);

    const SerialPortDescription m_port;
    int m_portNumber = -1;
    QString m_accessProblem;
    bool m_identified = false;
    // The generation of this device's latest claim on its port; 0 before the first.
    quint64 m_claim = 0;
};
