// The discovery against simulated adapters and silent pseudo-terminals: ports identified side
// by side on the probe workers, and unchanged ports left alone at a rescan.

#include "devices/iolinkdevice.h"
#include "devices/serialdevicediscovery.h"
#include "tests/devices/silentterminal.h"
#include "tests/devices/simulatedport.h"

#include <QThread>
#include <QtTest>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace {

// A discovery on a thread of its own and what it reports, scan by scan.
class DiscoveryRun : public QObject
{
public:
    DiscoveryRun()
    {
        discovery.moveToThread(&thread);
        thread.start();
        connect(
            &discovery, &SerialDeviceDiscovery::deviceDiscovered, this,
            [this](IOLinkDevice *device) { reported << std::shared_ptr<IOLinkDevice>(device); });
    }
    ~DiscoveryRun() override
    {
        thread.quit();
        thread.wait();
    }

    // Runs one scan to its end; the devices it reported, in their order.
    QList<std::shared_ptr<IOLinkDevice>> scan(const QStringList &listedIds = {})
    {
        reported.clear();
        // Queued like the devices, so that the end of the scan comes after them.
        int changes = 0;
        const auto counting = connect(
            &discovery, &SerialDeviceDiscovery::scanningChanged, this, [&] { ++changes; },
            Qt::QueuedConnection);
        discovery.startScan(nullptr, listedIds);
        const bool ended =
            QTest::qWaitFor([&] { return changes >= 2 && !discovery.isScanning(); }, 60000);
        disconnect(counting);
        if (!ended) {
            qWarning("the scan did not end");
        }
        return reported;
    }

    QThread thread;
    SerialDeviceDiscovery discovery;
    QList<std::shared_ptr<IOLinkDevice>> reported;
};

QStringList idsOf(const QList<std::shared_ptr<IOLinkDevice>> &devices)
{
    QStringList ids;
    for (const auto &device : devices) {
        ids << device->identifier();
    }
    return ids;
}

// Makes the system show the device node as changed, as when the kernel makes it anew.
bool touchNode(const QString &path)
{
    struct stat info = {};
    const QByteArray local = path.toLocal8Bit();
    QTest::qWait(20);
    return stat(local.constData(), &info) == 0 && chmod(local.constData(), info.st_mode) == 0;
}

} // namespace

class TestSerialDeviceDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void portsAreIdentifiedSideBySide();
    void unchangedPortsAreNotProbedAgain_data();
    void unchangedPortsAreNotProbedAgain();
    void silentPortIsProbedAgainNowAndThen();
    void requestsDuringAScanRunOnceAfterIt();
    void stoppedDiscoveryReportsNothing();
};

void TestSerialDeviceDiscovery::init()
{
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
}

void TestSerialDeviceDiscovery::cleanup()
{
    qunsetenv("PARVELLA_EXTRA_PORTS");
}

// The silent port comes first and holds its worker for its whole search; the adapters behind
// it are identified meanwhile and reported before it.
void TestSerialDeviceDiscovery::portsAreIdentifiedSideBySide()
{
    SilentTerminal silent;
    QVERIFY(!silent.path.isEmpty());
    std::vector<std::unique_ptr<SimulatedPort>> adapters;
    QStringList paths{silent.path};
    for (int i = 0; i < 3; ++i) {
        adapters.push_back(std::make_unique<SimulatedPort>(demoSensorOptions()));
        QVERIFY(adapters.back()->isStarted());
        paths << adapters.back()->path;
    }
    qputenv("PARVELLA_EXTRA_PORTS", paths.join(':').toLocal8Bit());

    DiscoveryRun run;
    const auto devices = run.scan();
    QCOMPARE(devices.size(), 4);
    QCOMPARE(devices.last()->identifier(), silent.path);
    QVERIFY(!devices.last()->isIdentified());
    QStringList adapterIds = idsOf(devices.mid(0, 3));
    adapterIds.sort();
    QStringList expected = paths.mid(1);
    expected.sort();
    QCOMPARE(adapterIds, expected);
    for (const auto &device : devices.mid(0, 3)) {
        QVERIFY(device->isIdentified());
        QCOMPARE(device->getProductName(), QStringLiteral("SmartSensor NV-SS24"));
        // The device was made on the scanning thread and handed over to the application's.
        QCOMPARE(device->thread(), QCoreApplication::instance()->thread());
    }
}

void TestSerialDeviceDiscovery::unchangedPortsAreNotProbedAgain_data()
{
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("nodeChanged");
    QTest::addColumn<bool>("probedAgain");
    QTest::newRow("unchanged and listed") << true << false << false;
    // The caller no longer holds its device (its row went): only a probe brings it back.
    QTest::newRow("no longer listed") << false << false << true;
    // A replugged adapter: the same path, a new device node.
    QTest::newRow("node made anew") << true << true << true;
}

void TestSerialDeviceDiscovery::unchangedPortsAreNotProbedAgain()
{
    QFETCH(bool, listed);
    QFETCH(bool, nodeChanged);
    QFETCH(bool, probedAgain);
    SimulatedPort adapter(demoSensorOptions());
    QVERIFY(adapter.isStarted());
    qputenv("PARVELLA_EXTRA_PORTS", adapter.path.toLocal8Bit());

    DiscoveryRun run;
    QCOMPARE(idsOf(run.scan()), QStringList{adapter.path});
    if (nodeChanged) {
        QVERIFY(touchNode(adapter.path));
    }
    const uint64_t requests = adapter.sim().getRequestCount();
    const auto again = run.scan(listed ? QStringList{adapter.path} : QStringList{});
    QCOMPARE(again.size(), probedAgain ? 1 : 0);
    // Left alone, the sensor was not woken: the adapter saw no request at all.
    QCOMPARE(adapter.sim().getRequestCount() > requests, probedAgain);
    if (probedAgain) {
        QVERIFY(again.first()->isIdentified());
        QCOMPARE(adapter.operatingMode(), 0);
    }
}

// A port where no adapter answered is searched again every SilentPortRescans scans, so that an
// adapter that did not answer at first is found after a while; the scans between leave it.
void TestSerialDeviceDiscovery::silentPortIsProbedAgainNowAndThen()
{
    SilentTerminal silent;
    QVERIFY(!silent.path.isEmpty());
    qputenv("PARVELLA_EXTRA_PORTS", silent.path.toLocal8Bit());
    DiscoveryRun run;
    QCOMPARE(run.scan().size(), 1);
    QList<int> reportedPerScan;
    for (int scan = 1; scan <= SerialDeviceDiscovery::SilentPortRescans; ++scan) {
        reportedPerScan << run.scan({silent.path}).size();
    }
    QList<int> expected;
    for (int scan = 1; scan < SerialDeviceDiscovery::SilentPortRescans; ++scan) {
        expected << 0;
    }
    expected << 1;
    QCOMPARE(reportedPerScan, expected);
}

// A scan asked for while one runs follows it; several such requests make one scan.
void TestSerialDeviceDiscovery::requestsDuringAScanRunOnceAfterIt()
{
    SilentTerminal silent;
    QVERIFY(!silent.path.isEmpty());
    qputenv("PARVELLA_EXTRA_PORTS", silent.path.toLocal8Bit());
    DiscoveryRun run;
    QSignalSpy scanning(&run.discovery, &SerialDeviceDiscovery::scanningChanged);
    for (int request = 0; request < 3; ++request) {
        run.discovery.startScan(nullptr);
    }
    QTRY_COMPARE_WITH_TIMEOUT(scanning.count(), 4, 30000);
    QTest::qWait(200);
    QCOMPARE(scanning.count(), 4);
    QVERIFY(!run.discovery.isScanning());
    // Each scan searched the silent port once (none was listed as held).
    QCOMPARE(run.reported.size(), 2);
}

// A stop while the ports are being searched: the searches end on their own and what they find
// is deleted, never reported.
void TestSerialDeviceDiscovery::stoppedDiscoveryReportsNothing()
{
    SilentTerminal silent;
    SimulatedPort adapter(demoSensorOptions());
    QVERIFY(!silent.path.isEmpty() && adapter.isStarted());
    qputenv("PARVELLA_EXTRA_PORTS", (silent.path + ':' + adapter.path).toLocal8Bit());
    auto run = std::make_unique<DiscoveryRun>();
    QSignalSpy scanning(&run->discovery, &SerialDeviceDiscovery::scanningChanged);
    run->discovery.startScan(nullptr);
    QTRY_VERIFY(scanning.count() >= 1);
    run->discovery.requestStop();
    QTRY_COMPARE_WITH_TIMEOUT(scanning.count(), 2, 30000);
    QVERIFY(run->reported.isEmpty());
    run.reset();
    QVERIFY(!SerialPortRegistry::instance().isClaimed(adapter.number));
}

QTEST_GUILESS_MAIN(TestSerialDeviceDiscovery)
#include "tst_serialdevicediscovery.moc"
