// The status waits of the master operations, run to their real deadlines.

#include "simulatedadapter.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

} // namespace

class TestMavrocommWaits : public QObject
{
    Q_OBJECT

private slots:
    void operatingModeTimesOutWhenThePortNeverOperates();
    void readEventGivesUpAfterOneSecond();
    void isduRequestTimesOut();
    void processDataOutputTimesOut();
    void otherValidityValuesNeverSatisfyTheWait();
};

void TestMavrocommWaits::operatingModeTimesOutWhenThePortNeverOperates()
{
    mavrosim::Options options = quickOptions();
    options.faults.neverOperate = true;
    ConnectedAdapter c(70, false, options);
    QVERIFY2(c.ready, c.text);
    uint8_t state = 9;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(mst_SetOperatingMode(70, 5, 5, &state, c.text), int16_t{-5});
    QVERIFY(clock.elapsed() >= 10000);
    QCOMPARE(QString(c.text), QString("The state hasn't changed during timeout (10 sec)."));
    QCOMPARE(state, uint8_t{0});
}

void TestMavrocommWaits::readEventGivesUpAfterOneSecond()
{
    ConnectedAdapter c(71, true);
    QVERIFY2(c.ready, c.text);
    uint8_t qualifier = 0;
    uint16_t code = 0;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(mst_ReadEvent(71, &qualifier, &code, c.text), int16_t{-1});
    QVERIFY(clock.elapsed() >= 1000);
    QCOMPARE(QString(c.text), QString("No received event after timeout (1 sec)."));
}

void TestMavrocommWaits::isduRequestTimesOut()
{
    mavrosim::Options options = quickOptions();
    options.adapter.isduBusyMs = 7000;
    ConnectedAdapter c(72, true, options);
    QVERIFY2(c.ready, c.text);
    c.adapter.sim().clearExchanges();
    uint8_t data[256];
    uint16_t isduError = 0;
    QCOMPARE(mst_ReadOD(72, 16, 0, data, sizeof data, &isduError, c.text), int16_t{-1});
    QCOMPARE(QString(c.text), QString("ISDU request timeout (5 sec)."));
    // Only the start of a wait polls quickly (at most 26 reads in its first 50 ms), the rest
    // at most every 50 ms (100 reads in 5 s); a wait polling quickly throughout would send
    // thousands of status reads to the adapter.
    const auto exchanges = static_cast<int>(c.adapter.sim().getExchanges().size());
    QVERIFY2(exchanges <= 130, qPrintable(QString::number(exchanges)));
}

void TestMavrocommWaits::processDataOutputTimesOut()
{
    mavrosim::Options options = quickOptions();
    options.adapter.pdOutDelayMs = 4000;
    ConnectedAdapter c(73, true, options);
    QVERIFY2(c.ready, c.text);
    const uint8_t output[2] = {1, 2};
    QCOMPARE(mst_SetPDValue(73, output, sizeof output, c.text), int16_t{-5});
    QCOMPARE(QString(c.text), QString("Process data isn't sent during timeout (2 sec)."));
}

void TestMavrocommWaits::otherValidityValuesNeverSatisfyTheWait()
{
    ConnectedAdapter c(74, true);
    QVERIFY2(c.ready, c.text);
    c.adapter.sim().clearExchanges();
    QCOMPARE(mst_SetPDValidity(74, 2, c.text), int16_t{-5});
    QCOMPARE(QString(c.text),
             QString("Process data isn't change it's validity during timeout (2 sec)."));
    // DeviceOperate went out for the value that is neither 0 nor 1.
    QCOMPARE(bytesOf(c.adapter.sim().getExchanges().front().request).mid(3),
             QByteArray::fromHex("00000199"));
}

QTEST_GUILESS_MAIN(TestMavrocommWaits)
#include "tst_mavrocommwaits.moc"
