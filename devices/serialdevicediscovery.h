#pragma once

#include "base/handovergate.h"
#include "communication/serialportdescription.h"
#include "devices/portprobe.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <optional>

class IOLinkDevice;

// Finds the sensors that can be used: one IOLinkSerialDevice per serial port, each identified
// before it is reported. Lives on a scanning thread of its own (the device list owns it); the
// ports are identified side by side on a bounded set of probe workers, each port on one, and
// each device is reported as soon as its port is done, so that neither the UI nor the other
// ports wait for a slow one.
//
// A port that did not change since it was last probed (the same description and the same
// device node, which a replugged adapter gets anew) and whose device the caller still lists
// is not probed again: an identified sensor is not woken at every rescan, and a port where no
// adapter answered is probed again only every SilentPortRescans scans.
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
    // How many ports are identified at once.
    static constexpr int ProbeWorkers = 16;
    // A port where no adapter answered is probed again at every this many scans.
    static constexpr int SilentPortRescans = 6;

    using PortLister = std::function<QList<SerialPortDescription>()>;

    explicit SerialDeviceDiscovery(QObject *parent = nullptr);
    // Waits for the probes under way (on the discovery's thread, never the UI's).
    ~SerialDeviceDiscovery() override;

    bool isScanning() const { return m_scanning; }
    // Starts a scan on the discovery's thread; callable from any thread. The adapter of the
    // given (connected) device is left out. listedIds are the identifiers of the ports whose
    // devices the caller still holds: only those ports may be left unprobed when unchanged.
    // A request made while a scan runs is run after it; later ones replace it.
    void startScan(IOLinkDevice *currentDevice, const QStringList &listedIds = {});
    // Ends a running scan after the port being identified, and every later one; callable from
    // any thread. Once it has returned no device is reported any more: those still found are
    // deleted here.
    void requestStop();

    // The ports a scan visits, in this order, each device path once.
    static QList<SerialPortDescription> availablePorts();
    static QList<SerialPortDescription> extraPorts();

signals:
    void scanningRequested(QString currentDeviceId, QStringList listedIds);
    // At the start of a scan: the identifiers of every port it finds, visited or not. A port
    // missing from it has gone.
    void portsListed(QStringList identifiers);
    void deviceDiscovered(IOLinkDevice *device);
    void scanningChanged();
    // From a probe worker: one port is done; probed is false when it was in use and left alone.
    void probeFinished(PortProbe probe, bool probed);

private slots:
    void runSerialScan(QString currentDeviceId, QStringList listedIds);
    void onProbeFinished(PortProbe probe, bool probed);
    void onDeviceScanFinished();

private:
    struct ScanRequest
    {
        QString currentDeviceId;
        QStringList listedIds;
    };
    // What a port looked like when it was last probed, and what the probe found.
    struct KnownPort
    {
        QString state;
        bool settled = false; // a sensor identified in full, or no adapter at all
        bool silent = false;  // no adapter answered
        int scansSkipped = 0;
    };

    void setScanning(bool scanning);
    // Whether this scan probes the port; counts the scans a silent port was left out.
    bool needsProbe(const SerialPortDescription &port, const QStringList &listedIds);
    void startProbe(const SerialPortDescription &port);
    void reportDevice(const PortProbe &probe);
    // What the system shows of a port: its description and its device node's change time.
    static QString stateOf(const SerialPortDescription &port);

    std::atomic<bool> m_scanning{false};
    HandOverGate m_handOver;
    // Only touched on the discovery's thread.
    QHash<QString, KnownPort> m_known;      // by device key
    QHash<QString, QString> m_probedStates; // the state each port under probe had at its start
    int m_probesUnderWay = 0;
    std::optional<ScanRequest> m_queuedScan;
    // Last, so that it is gone (its probes ended) before the members they use.
    QThreadPool m_probes;
};
