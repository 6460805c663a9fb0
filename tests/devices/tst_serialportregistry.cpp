#include "devices/serialportaccess.h"
#include "devices/serialportregistry.h"
#include "simulatedport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <unistd.h>

class TestSerialPortRegistry : public QObject
{
    Q_OBJECT

private slots:
    void everyPathKeepsItsOwnNumber();
    void theLibraryOpensTheRegisteredPath();
    void probeAndClaimExcludeEachOther();
    void claimWaitsForARunningProbe();
    void aConnectWaitsForEarlierLinksToClose();
    void unopenablePortSaysWhy();
};

void TestSerialPortRegistry::everyPathKeepsItsOwnNumber()
{
    SerialPortRegistry &registry = SerialPortRegistry::instance();
    const int usb = registry.portNumber("/dev/ttyUSB0");
    const int acm = registry.portNumber("/dev/ttyACM0");
    const int pts = registry.portNumber("/dev/pts/97");
    QVERIFY(usb >= SerialPortRegistry::FirstPortNumber);
    QVERIFY(usb != acm && acm != pts && usb != pts);
    QCOMPARE(registry.portNumber("/dev/ttyACM0"), acm);
    QCOMPARE(registry.devicePath(acm), QStringLiteral("/dev/ttyACM0"));

    // A symbolic link names the same device, so it gets the device's number.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile target(dir.filePath("device"));
    QVERIFY(target.open(QIODevice::WriteOnly));
    const int device = registry.portNumber(target.fileName());
    QVERIFY(QFile::link(target.fileName(), dir.filePath("link")));
    QCOMPARE(registry.portNumber(dir.filePath("link")), device);
}

void TestSerialPortRegistry::theLibraryOpensTheRegisteredPath()
{
    SimulatedPort first;
    SimulatedPort second;
    QVERIFY(first.isStarted() && second.isStarted());
    QVERIFY(first.number != second.number);

    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    const int16_t link = mst_Connect(second.number, second.number, text);
    QCOMPARE(link, second.number);
    QCOMPARE(first.sim().getRequestCount(), uint64_t(0));
    QVERIFY(second.sim().getRequestCount() > 0);
    mst_Disconnect(link, text);
}

void TestSerialPortRegistry::probeAndClaimExcludeEachOther()
{
    SerialPortRegistry &registry = SerialPortRegistry::instance();
    const int port = registry.portNumber("/dev/pts/98");
    QVERIFY(registry.beginProbe(port));
    QVERIFY(!registry.beginProbe(port));
    registry.endProbe(port);

    const quint64 first = registry.claim(port);
    QVERIFY(registry.isClaimed(port));
    QVERIFY(!registry.beginProbe(port));
    // A release that was on its way when the port was claimed again keeps the new claim.
    const quint64 second = registry.claim(port);
    registry.release(port, first);
    QVERIFY(registry.isClaimed(port));
    registry.release(port, second);
    QVERIFY(!registry.isClaimed(port));
    QVERIFY(registry.beginProbe(port));
    registry.endProbe(port);
}

// The library numbers a link by its port: a new connect waits until an earlier holder of the
// port has closed its link, and its own later claims do not hold it up.
void TestSerialPortRegistry::aConnectWaitsForEarlierLinksToClose()
{
    SerialPortRegistry &registry = SerialPortRegistry::instance();
    const int port = registry.portNumber("/dev/pts/96");
    const quint64 closing = registry.claim(port);
    const quint64 connecting = registry.claim(port);
    const quint64 later = registry.claim(port);
    std::atomic<bool> free{false};
    QThread *connector = QThread::create(
        [&] { free = registry.waitUntilFree(port, connecting, [] { return true; }); });
    connector->start();
    QTest::qWait(150);
    QVERIFY(!free);
    registry.release(port, closing);
    QVERIFY(connector->wait(5000));
    QVERIFY(free);
    delete connector;
    registry.release(port, connecting);
    registry.release(port, later);
    QVERIFY(!registry.isClaimed(port));
}

void TestSerialPortRegistry::claimWaitsForARunningProbe()
{
    SerialPortRegistry &registry = SerialPortRegistry::instance();
    const int port = registry.portNumber("/dev/pts/99");
    QVERIFY(registry.beginProbe(port));
    const quint64 generation = registry.claim(port);

    std::atomic<bool> waited{false};
    QThread *connector =
        QThread::create([&] { waited = registry.waitUntilFree(port, 0, [] { return true; }); });
    connector->start();
    QTest::qWait(100);
    QVERIFY(!waited);
    registry.endProbe(port);
    QVERIFY(connector->wait(5000));
    QVERIFY(waited);
    delete connector;
    registry.release(port, generation);

    // A connect called off while it waits stops waiting.
    QVERIFY(registry.beginProbe(port));
    std::atomic<bool> wanted{true};
    std::atomic<int> outcome{-1};
    QThread *calledOff = QThread::create(
        [&] { outcome = registry.waitUntilFree(port, 0, [&] { return wanted.load(); }) ? 1 : 0; });
    calledOff->start();
    QTest::qWait(100);
    QCOMPARE(outcome.load(), -1);
    wanted = false;
    QVERIFY(calledOff->wait(5000));
    QCOMPARE(outcome.load(), 0);
    delete calledOff;
    registry.endProbe(port);
}

void TestSerialPortRegistry::unopenablePortSaysWhy()
{
    QTemporaryDir dir;
    QFile device(dir.filePath("ttyUSB7"));
    QVERIFY(device.open(QIODevice::WriteOnly));
    device.close();
    QCOMPARE(serialPortAccessProblem(device.fileName()), QString());
    // A missing device is for the identification to find out, not a permission problem.
    QCOMPARE(serialPortAccessProblem(dir.filePath("gone")), QString());
    if (::geteuid() == 0) {
        QSKIP("root opens every device");
    }
    QVERIFY(device.setPermissions(QFileDevice::ReadOwner));
    const QString problem = serialPortAccessProblem(device.fileName());
    QVERIFY(problem.contains(device.fileName()));
    QVERIFY(problem.contains("dialout"));
}

QTEST_GUILESS_MAIN(TestSerialPortRegistry)
#include "tst_serialportregistry.moc"
