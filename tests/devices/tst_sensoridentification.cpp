#include "devices/sensoridentification.h"
#include "simulatedport.h"

#include "../variables/logcapture.h"

#include <QtTest>

class TestSensorIdentification : public QObject
{
    Q_OBJECT

private slots:
    void readsTheIdentificationStrings();
    void unreadableIndexIsTriedFourTimes();
    void portWithoutSensorStaysUnidentified();
    void portWithoutAdapterStaysUnidentified();
    void ftdiPortIsSearchedTwice_data();
    void ftdiPortIsSearchedTwice();
};

void TestSensorIdentification::readsTheIdentificationStrings()
{
    mavrosim::Options options = quickOptions();
    // Octets past a zero are not part of the string; the rest is Latin-1.
    setSensorString(options, 18, QByteArray("Capteur \xE9t\xE9\0junk", 17));
    SimulatedPort port(options);
    QVERIFY(port.isStarted());

    LogCapture log;
    const SensorIdentity identity = SensorIdentification::identify(port.number, QString());
    QVERIFY(identity.identified);
    QCOMPARE(identity.vendorName, QStringLiteral("Norvane Messtechnik GmbH"));
    QCOMPARE(identity.productId, QStringLiteral("MVS-100"));
    QCOMPARE(identity.productName, QString::fromUtf8("Capteur été"));
    QCOMPARE(identity.serialNumber, QStringLiteral("SIM0000001"));
    QCOMPARE(identity.hardwareRevision, QStringLiteral("HW 1.0"));
    QCOMPARE(identity.firmwareRevision, QStringLiteral("FW 1.0.0"));
    QVERIFY(log.contains(QtInfoMsg, "^- Serial number: \"SIM0000001\"$"));
    QCOMPARE(log.problems(), 0);
    // The port is put to rest and the link closed: another user can open it at once.
    QCOMPARE(port.operatingMode(), 0);
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    const int16_t link = mst_Connect(port.number, port.number, text);
    QCOMPARE(link, port.number);
    mst_Disconnect(link, text);
}

void TestSensorIdentification::unreadableIndexIsTriedFourTimes()
{
    mavrosim::Options options = quickOptions();
    removeSensorEntry(options, 22);
    SimulatedPort port(options);
    QVERIFY(port.isStarted());

    LogCapture log;
    const SensorIdentity identity = SensorIdentification::identify(port.number, QString());
    QVERIFY(identity.identified);
    QCOMPARE(identity.hardwareRevision, QString());
    QCOMPARE(identity.firmwareRevision, QStringLiteral("FW 1.0.0"));
    QCOMPARE(identity.serialNumber, QStringLiteral("SIM0000001"));
    QCOMPARE(log.count(QtCriticalMsg, "^Can't read ID  22 0 :"), 4);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        QVERIFY(log.contains(
            QtCriticalMsg,
            QStringLiteral("^Failed %1  times, retrying to read ID  22 0$").arg(attempt)));
    }
    QCOMPARE(log.problems(), 8);
}

void TestSensorIdentification::portWithoutSensorStaysUnidentified()
{
    mavrosim::Options options = quickOptions();
    options.hasSensor = false;
    SimulatedPort port(options);
    QVERIFY(port.isStarted());

    // The library waits its full ten seconds for a port state that never comes.
    const SensorIdentity identity = SensorIdentification::identify(port.number, QString());
    QVERIFY(!identity.identified);
    QCOMPARE(identity.productName, QString());
    QCOMPARE(port.operatingMode(), 0);
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    const int16_t link = mst_Connect(port.number, port.number, text);
    QCOMPARE(link, port.number);
    mst_Disconnect(link, text);
}

void TestSensorIdentification::portWithoutAdapterStaysUnidentified()
{
    SimulatedPort port;
    QVERIFY(port.isStarted());
    port.setFaults([](mavrosim::Faults &faults) { faults.silent = mavrosim::Faults::always; });

    const SensorIdentity identity = SensorIdentification::identify(port.number, "FTDI");
    QVERIFY(!identity.identified);
    // Two searches of two probe telegrams each, and nothing more.
    QCOMPARE(port.sim().getRequestCount(), uint64_t(4));
}

void TestSensorIdentification::ftdiPortIsSearchedTwice_data()
{
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<bool>("identified");
    QTest::newRow("FTDI") << "FTDI" << true;
    QTest::newRow("other maker") << "Prolific" << false;
    QTest::newRow("case matters") << "ftdi" << false;
}

void TestSensorIdentification::ftdiPortIsSearchedTwice()
{
    QFETCH(QString, manufacturer);
    QFETCH(bool, identified);
    SimulatedPort port;
    QVERIFY(port.isStarted());
    // The first search (two probe telegrams) goes unanswered, as after plugging in.
    port.setFaults([](mavrosim::Faults &faults) { faults.silent = 2; });

    const SensorIdentity identity = SensorIdentification::identify(port.number, manufacturer);
    QCOMPARE(identity.identified, identified);
    QCOMPARE(identity.productId, identified ? QStringLiteral("MVS-100") : QString());
}

QTEST_GUILESS_MAIN(TestSensorIdentification)
#include "tst_sensoridentification.moc"
