#include "communication/communicationmetatypes.h"
#include "faultrun.h"

#include <QtTest>

// Faults of the adapter and the sensor while a sensor synchronises, polls and takes a write:
// the device ends in a defined state within a bounded time, the user is told what happened,
// the UI thread is never held for a library call, and the next connect works once the fault
// is gone. bench_devicefaults prints the same for every fault and phase.
class TestDeviceFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faultEndsInADefinedState_data();
    void faultEndsInADefinedState();

private:
    QTemporaryDir m_dir;
};

void TestDeviceFaults::initTestCase()
{
    registerCommunicationMetaTypes();
    if (!QFile::exists(demoFolder() + '/' + demoIoddName())) {
        QSKIP("the demo IODD folder is not built");
    }
    QVERIFY(copyDemoIodd(m_dir.filePath("catalogue")));
}

void TestDeviceFaults::faultEndsInADefinedState_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("endState");
    // A part of a message since the fault; empty: no message of a lost connection.
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("nextConnectWorks");

    const int sync = int(FaultPhase::Sync);
    const int poll = int(FaultPhase::Poll);
    const int write = int(FaultPhase::Write);
    // An adapter that stops answering is given up long before the library gives up.
    QTest::newRow("silent adapter while polling") << "silent" << poll << "notConnected"
                                                  << "The adapter has stopped answering." << true;
    QTest::newRow("silent adapter while synchronising")
        << "silent" << sync << "notConnected"
        << "The adapter has stopped answering." << true;
    // Polls are tried again: one bad answer is no lost connection, a run of them is.
    QTest::newRow("one wrong code while polling") << "one wrong-code" << poll << "connected"
                                                  << "" << true;
    QTest::newRow("bad checksums while polling") << "checksum-errors" << poll << "notConnected"
                                                 << "Connection lost on " << true;
    QTest::newRow("hang-up while polling") << "hang-up" << poll << "notConnected"
                                           << "Connection lost on " << true;
    // A sensor that stops answering ends the synchronisation with a message.
    QTest::newRow("sensor silent while synchronising")
        << "sensor-silent" << sync << "notConnected"
        << "The sensor did not answer 3 requests in a row." << true;
    // A write the adapter refuses is told and read back; the connection stays.
    QTest::newRow("error channel on a write") << "error-channel 0x8011" << write << "connected"
                                              << "Value read again." << true;
    QTest::newRow("killed while synchronising") << "kill" << sync << "notConnected"
                                                << "Connection lost on " << false;
    QTest::newRow("killed and restarted while polling")
        << "kill and restart" << poll << "notConnected"
        << "Connection lost on " << true;
}

void TestDeviceFaults::faultEndsInADefinedState()
{
    QFETCH(QString, fault);
    QFETCH(int, phase);
    QFETCH(QString, endState);
    QFETCH(QString, told);
    QFETCH(bool, nextConnectWorks);
    FaultRun run(m_dir.filePath("catalogue"));
    const FaultOutcome outcome = run.run(adapterFault(fault), FaultPhase(phase));
    qInfo() << fault << phaseName(FaultPhase(phase)) << outcome.endState << outcome.alerts
            << outcome.msToEnd << "ms, UI held at most" << outcome.uiLongestGapMs << "ms,"
            << outcome.requestsAfterFault << "requests after the fault";
    QCOMPARE(outcome.endState, endState);
    if (told.isEmpty()) {
        QVERIFY2(!outcome.alerts.join(" // ").contains("Connection lost"),
                 qPrintable(outcome.alerts.join(" // ")));
    } else {
        QVERIFY2(!outcome.alerts.isEmpty() && outcome.alerts.join(" // ").contains(told),
                 qPrintable(outcome.alerts.join(" // ")));
    }
    // Bounded: within the longest time a library call may take while the adapter answers,
    // with room for a loaded machine; the library's own time limits run to far beyond.
    QVERIFY2(outcome.msToEnd < 20000, qPrintable(QString::number(outcome.msToEnd)));
    // No library call ever ran on the UI thread: it turned, loaded or not, well within the
    // time of one failed call (the figures are in bench_devicefaults).
    QVERIFY2(outcome.uiLongestGapMs < 2000, qPrintable(QString::number(outcome.uiLongestGapMs)));
    QCOMPARE(outcome.nextConnectWorks, nextConnectWorks);
}

QTEST_GUILESS_MAIN(TestDeviceFaults)
#include "tst_devicefaults.moc"
