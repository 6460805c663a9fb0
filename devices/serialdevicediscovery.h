#pragma once

#include "base/handovergate.h"
#include "communication/serialportdescription.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>

class IOLinkDevice;

// Finds the sensors that can be used: one IOLinkSerialDevice per serial port, each identified
// before it is reported. Lives on a scanning thread of its own (the device list owns it), so
// that the slow identification of a port never blocks the UI.
//
// The ports are the system's serial ports (unless the environment variable
// PARVELLA_SYSTEM_PORTS is 0: tests and tools that name their ports) followed by the device
// paths in PARVELLA_EXTRA_PORTS (colon-separated), such as the pseudo-terminal of a simulated
// adapter. A port that a device is connecting, connected or closing on is left out.
class SerialDeviceDiscovery : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool scanning READ isScanning NOTIFY scanningChanged)

public:
    // How long a scan waits for a port whose link is still being closed or that another scan
    // probes.
    static constexpr int ClosingLinkWaitMs = 5000;

    using PortLister = std::function<QList<SerialPortDescription>()>;

    explicit SerialDeviceDiscovery(QObject *parent = nullptr);

    bool isScanning() const { return m_scanning; }
    // Starts a scan on the discovery's thread; callable from any thread. The adapter of the
    // given (connected) device is left out.
    void startScan(IOLinkDevice *currentDevice);
    // Ends a running scan after the port being identified, and every later one; callable from
    // any thread. Once it has returned no device is reported any more: those still found are
    // deleted here.
    void requestStop();

    // The ports a scan visits, in this order, each device path once.
    static QList<SerialPortDescription> availablePorts();
    static QList<SerialPortDescription> extraPorts();

signals:
    void scanningRequested(QString currentDeviceId);
    // At the start of a scan: the identifiers of every port it finds, visited or not. A port
    // missing from it has gone.
    void portsListed(QStringList identifiers);
    void deviceDiscovered(IOLinkDevice *device);
    void scanningChanged();

private slots:
    void runSerialScan(QString currentDeviceId);
    void onDeviceDiscovered(SerialPortDescription info);
    void onDeviceScanFinished();

private:
    void setScanning(bool scanning);

    std::atomic<bool> m_scanning{false};
    HandOverGate m_handOver;
};
