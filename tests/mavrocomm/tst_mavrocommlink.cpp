// The link layer under the exported operations: COM ports, telegram transactions, the search.
// Short port time-outs (chosen here, as the library's callers choose theirs) keep it quick.

#include "internal.h"
#include "mavrosim/telegram.h"
#include "simulatedadapter.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Handed to comm_OpenPort, which bases the read limits on it. The fault delay lateMs = 400 used
// below only works against this value: a 3-byte read then ends after 230 ms. With a much larger
// time-out the late confirmation would come in time and the tests that expect -5 would fail.
constexpr uint16_t quickTimeoutMs = 50;

// Two hex digits give one byte, so "03511201" becomes 03 51 12 01. QByteArray::fromHex skips
// characters that are not hex digits instead of reporting them, so a typing slip shows up as a
// wrong telegram and not as an error here.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

// Each test drives the exported comm_ functions against a SimulatedAdapter bound to a port number,
// then checks both sides: result and error text from the library, recorded requests and
// confirmations from the simulator. A slot ending in _data supplies the rows for the slot of the
// same name. Port numbers are spread over the tests, and 18 to 25 are left to the search test,
// whose result depends on which ports answer. Rows of one test reuse the same number, so the port
// has to be closed again at the end of each run.
class TestMavrocommLink : public QObject
{
    Q_OBJECT

private slots:
    void checksumOfWorkedExamples_data();
    void checksumOfWorkedExamples();
    void checksumAgreesWithSimulator();
    void workedTelegramsGoOutByteForByte();
    void silentAdapterIsAskedRetriesPlusOneTimes_data();
    void silentAdapterIsAskedRetriesPlusOneTimes();
    void retriedFaultsAreHiddenByALaterGoodAttempt_data();
    void retriedFaultsAreHiddenByALaterGoodAttempt();
    void finalFaultsEndTheTransactionAtOnce_data();
    void finalFaultsEndTheTransactionAtOnce();
    void tooSmallReceiveBufferFails();
    void requestPayloadLimit();
    void parameterWriteLimit();
    void splitConfirmationArrives();
    void pacedLineTakesTheLineTime();
    void lateConfirmationTimesOut();
    void linkStaysInStepAfterAFailedConfirmation_data();
    void linkStaysInStepAfterAFailedConfirmation();
    void hangUpFailsTheNextTransaction();
    void secondOpenOfAnOpenPortFails();
    void openPortKeepsItsDevicePath();
    void portNumbersAndHandles();
    void networkLinksNeverReachComPorts();
    void searchFindsTheLowestAnsweringPort();
};

// Complete telegrams with the checksum already inside, so the expected value comes from the same
// bytes as the input. The third has no payload and covers a length of 0.
void TestMavrocommLink::checksumOfWorkedExamples_data()
{
    QTest::addColumn<QByteArray>("telegram");
    QTest::newRow("read parameter 1") << hex("03511201");
    QTest::newRow("its confirmation") << hex("03799201");
    QTest::newRow("status request") << hex("027022");
}

void TestMavrocommLink::checksumOfWorkedExamples()
{
    QFETCH(QByteArray, telegram);
    // The bytes are viewed as unsigned, since char may be signed and the masks below work on bit
    // patterns.
    const auto *bytes = reinterpret_cast<const uint8_t *>(telegram.constData());
    // The second byte carries two things: the channel in the upper two bits and the checksum in
    // the lower six. 0x51 splits into channel 0x40 and checksum 0x11, 0x79 into channel 0x40 and
    // checksum 0x39.
    const uint8_t channel = bytes[1] & 0xC0;
    // The checksum covers channel, code and payload. The three bytes before the payload are
    // length, channel with checksum, and code, hence size - 3: 1 for 03 51 12 01 and 0 for 02 70
    // 22.
    QCOMPARE(
        comm_Checksum6(channel, bytes[2], bytes + 3, static_cast<uint16_t>(telegram.size() - 3)),
        static_cast<uint8_t>(bytes[1] & 0x3F));
}

void TestMavrocommLink::checksumAgreesWithSimulator()
{
    // Two implementations written apart; the worked examples anchor both.
    QRandomGenerator random(20261222);
    // The fixed seed makes every run try the same 2000 telegrams, so a mismatch can be repeated.
    for (int round = 0; round < 2000; ++round) {
        uint8_t payload[40];
        // The upper bound of bounded() is exclusive: lengths run from 0 to 40, the full size of
        // the payload array.
        const auto length = static_cast<uint16_t>(random.bounded(41));
        for (auto &byte : payload) {
            byte = static_cast<uint8_t>(random.bounded(256));
        }
        // Gives 0x00, 0x40, 0x80 or 0xC0, so the lower six bits, where the checksum goes, stay
        // zero.
        const auto channel = static_cast<uint8_t>(random.bounded(4) << 6);
        const auto code = static_cast<uint8_t>(random.bounded(256));
        QCOMPARE(comm_Checksum6(channel, code, payload, length),
                 mavrosim::checksum6(channel, code, payload, length));
    }
}

// Ties the checksum examples to real traffic: the same telegrams must appear on the line when they
// are built by comm_Transact. A positive or zero result is the number of payload bytes received.
void TestMavrocommLink::workedTelegramsGoOutByteForByte()
{
    SimulatedAdapter adapter(3);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(3, quickTimeoutMs, text), 0);

    const uint8_t interfaceMode = 0x01;
    uint8_t value = 0;
    // The length byte counts what follows it: channel with checksum, code and one payload byte
    // make 3, so four bytes go out. The confirmation repeats this layout with code 0x92, which is
    // 0x12 with the top bit set.
    QCOMPARE(comm_Transact(3, 0x12, &interfaceMode, 1, &value, 1, 0, text), 1);
    QCOMPARE(value, uint8_t{1});
    QCOMPARE(adapter.lastRequest(), hex("03511201"));
    QCOMPARE(adapter.lastConfirmation(), hex("03799201"));

    uint8_t status[33];
    // Only a lower bound is checked, because the subject here is the request without payload,
    // whose length byte is 2.
    QVERIFY(comm_Transact(3, 0x22, nullptr, 0, status, sizeof status, 0, text) >= 1);
    QCOMPARE(adapter.lastRequest(), hex("027022"));

    // A confirmation without payload (L = 2) gives 0.
    const uint8_t power = 1;
    // No receive buffer is needed when no payload is expected: null with capacity 0 is accepted.
    QCOMPARE(comm_Transact(3, 0x13, &power, 1, nullptr, 0, 0, text), 0);
    QCOMPARE(adapter.lastConfirmation().size(), 3);
    QCOMPARE(comm_ClosePort(3, text), 0);
}

void TestMavrocommLink::silentAdapterIsAskedRetriesPlusOneTimes_data()
{
    QTest::addColumn<int>("retries");
    QTest::newRow("no retry") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

// The retry count does not include the first attempt: 0 retries make one request, 3 make four. The
// simulator counts requests even while it stays silent, which is what makes the attempts visible.
void TestMavrocommLink::silentAdapterIsAskedRetriesPlusOneTimes()
{
    QFETCH(int, retries);
    SimulatedAdapter adapter(4);
    QVERIFY(adapter.isStarted());
    adapter.setFaults([](mavrosim::Faults &faults) { faults.silent = mavrosim::Faults::always; });
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(4, quickTimeoutMs, text), 0);

    uint8_t buffer[33];
    QCOMPARE(comm_Transact(4, 0x22, nullptr, 0, buffer, sizeof buffer,
                           static_cast<uint8_t>(retries), text),
             int16_t{-5});
    QCOMPARE(adapter.sim().getRequestCount(), static_cast<uint64_t>(retries + 1));
    // The device path is part of the text and is assigned at run time, so it is taken from the
    // adapter.
    QCOMPARE(QString(text), QString("Read com port ('%1') data operation failed by timeout.")
                                .arg(adapter.devicePath()));
    QCOMPARE(comm_ClosePort(4, text), 0);
}

// All rows run with three retries, thus four attempts. Three bad checksums leave the fourth
// attempt good; four use up all of them and the last fault is reported. One short length costs an
// extra request: the broken one, the probe and the repeated request make 3.
void TestMavrocommLink::retriedFaultsAreHiddenByALaterGoodAttempt_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");

    const QString checksum = "MVI telegram response checksum error.";
    const QString length = "Wrong MVI telegram response length ('1', less than 2).";
    QTest::newRow("checksum, three") << "checksum" << 3 << 1 << QString() << 4;
    QTest::newRow("checksum, four") << "checksum" << 4 << -6 << checksum << 4;
    // After a broken confirmation a probe brings the link back in step before the retry.
    QTest::newRow("short length, one") << "short" << 1 << 1 << QString() << 3;
    // Every confirmation broken, the probes' too: the retries are probes that go unanswered.
    QTest::newRow("short length, always")
        << "short" << -1 << -5
        << QString("Read com port ('/dev/pts/N') data operation failed by timeout.") << 4;
}

void TestMavrocommLink::retriedFaultsAreHiddenByALaterGoodAttempt()
{
    QFETCH(QString, fault);
    QFETCH(int, count);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(int, requests);

    SimulatedAdapter adapter(5);
    QVERIFY(adapter.isStarted());
    // The conditional yields the field itself, not a copy, so the assignment sets the chosen fault
    // counter and leaves the other at its default.
    adapter.setFaults([&](mavrosim::Faults &faults) {
        (fault == "checksum" ? faults.checksumErrors : faults.shortLength) = count;
    });
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(5, quickTimeoutMs, text), 0);
    const uint8_t id = 0x08;
    uint8_t value = 0;
    QCOMPARE(comm_Transact(5, 0x12, &id, 1, &value, 1, 3, text), int16_t(result));
    QCOMPARE(adapter.sim().getRequestCount(), static_cast<uint64_t>(requests));
    if (result < 0) {
        // The pseudo-terminal number differs from run to run, so it is replaced by N before the
        // text is compared with the fixed one in the row.
        QCOMPARE(QString(text).replace(QRegularExpression("/dev/pts/\\d+"), "/dev/pts/N"), message);
    } else {
        QCOMPARE(value, uint8_t{0x01});
    }
    QCOMPARE(comm_ClosePort(5, text), 0);
}

// In these rows the confirmation is readable but its content is a refusal or does not fit the
// request. Unlike a bad checksum, that is not retried.
void TestMavrocommLink::finalFaultsEndTheTransactionAtOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("error channel") << "error"
                                   << "MVI communication error code ('0x8011').";
    QTest::newRow("wrong channel") << "channel"
                                   << "Wrong MVI response communication channel.";
    QTest::newRow("wrong code") << "code"
                                << "MVI command confirmation is absent.";
}

void TestMavrocommLink::finalFaultsEndTheTransactionAtOnce()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    SimulatedAdapter adapter(6);
    QVERIFY(adapter.isStarted());
    adapter.setFaults([&](mavrosim::Faults &faults) {
        // The code set here must come back in the error text in hexadecimal, as 0x8011 in the
        // first row.
        if (fault == "error") {
            faults.errorChannel = mavrosim::Faults::always;
            faults.errorChannelCode = 0x8011;
        } else if (fault == "channel") {
            faults.wrongChannel = mavrosim::Faults::always;
        } else {
            faults.wrongCode = mavrosim::Faults::always;
        }
    });
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(6, quickTimeoutMs, text), 0);
    uint8_t buffer[33];
    // Three retries are allowed on purpose: the request count of 1 below then proves that none was
    // used.
    QCOMPARE(comm_Transact(6, 0x22, nullptr, 0, buffer, sizeof buffer, 3, text), int16_t{-6});
    QCOMPARE(QString(text), message);
    QCOMPARE(adapter.sim().getRequestCount(), uint64_t{1});
    QCOMPARE(comm_ClosePort(6, text), 0);
}

// The capacity is compared with the payload the confirmation announces, and the error text names
// both: 2 bytes offered, 24 needed.
void TestMavrocommLink::tooSmallReceiveBufferFails()
{
    SimulatedAdapter adapter(7);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(7, quickTimeoutMs, text), 0);
    const uint8_t identification = 0x05;
    uint8_t buffer[2];
    QCOMPARE(comm_Transact(7, 0x12, &identification, 1, buffer, sizeof buffer, 0, text),
             int16_t{-3});
    QCOMPARE(QString(text), QString("Too small receive buffer size ('2', but '24' is needed)."));
    QCOMPARE(comm_ClosePort(7, text), 0);
}

// The length byte also counts the code and the byte with channel and checksum. 253 + 2 = 255 just
// fits, and with the length byte itself the telegram has 256 bytes; 254 would need a length of
// 256.
void TestMavrocommLink::requestPayloadLimit()
{
    SimulatedAdapter adapter(8);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(8, quickTimeoutMs, text), 0);
    uint8_t payload[254] = {};

    // 253 bytes make the largest length byte, 0xFF; the adapter refuses that much output.
    QCOMPARE(comm_Transact(8, 0x23, payload, 253, nullptr, 0, 0, text), int16_t{-6});
    QCOMPARE(QString(text), QString("MVI communication error code ('0x0002')."));
    QCOMPARE(adapter.lastRequest().size(), 256);
    QCOMPARE(static_cast<uint8_t>(adapter.lastRequest().at(0)), uint8_t{0xFF});

    // Refused before anything is sent: the request count below is still 1, from the telegram of
    // 253 bytes.
    QCOMPARE(comm_Transact(8, 0x23, payload, 254, nullptr, 0, 0, text), int16_t{-4});
    QCOMPARE(QString(text),
             QString("MVI communication send data size is too big ('254', more than 253 bytes)."));
    QCOMPARE(adapter.sim().getRequestCount(), uint64_t{1});
    QCOMPARE(comm_ClosePort(8, text), 0);
}

// Checks one write that is accepted, read back from the simulator's parameter store, and one that
// is refused with -4 without reaching the adapter.
void TestMavrocommLink::parameterWriteLimit()
{
    SimulatedAdapter adapter(9);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(9, quickTimeoutMs, text), 0);
    // The first byte is the number of characters after it, 16 for A to P, so 17 bytes are written.
    // The comparison below takes in the count byte as well.
    const uint8_t serial[17] = {16,  'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
                                'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'};
    QCOMPARE(comm_WriteParameter(9, 0x1D, serial, sizeof serial, text), int16_t{0});
    QCOMPARE(adapter.parameter(0x1D), QByteArray(reinterpret_cast<const char *>(serial), 17));
    uint8_t tooLong[33] = {};
    QCOMPARE(comm_WriteParameter(9, 0x1D, tooLong, sizeof tooLong, text), int16_t{-4});
    QCOMPARE(adapter.sim().getRequestCount(), uint64_t{1});
    QCOMPARE(comm_ClosePort(9, text), 0);
}

// At 50 ms a 24-byte read may last 10 * 24 + 200 = 440 ms, and 24 gaps of 15 ms already take 360.
// No retry is allowed, so the result has to come from the single request counted at the end.
void TestMavrocommLink::splitConfirmationArrives()
{
    SimulatedAdapter adapter(10);
    QVERIFY(adapter.isStarted());
    // Gaps below the time-out between two bytes are no reason to give up. The time-out is
    // well above the gap: a busy machine stretches every gap, and 24 payload bytes 15 ms
    // apart came within 80 ms of the whole read's limit at the quick time-out.
    adapter.setFaults([](mavrosim::Faults &faults) { faults.splitGapMs = 15; });
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    constexpr uint16_t patientTimeoutMs = 200;
    QCOMPARE(comm_OpenPort(10, patientTimeoutMs, text), 0);
    const uint8_t identification = 0x05;
    uint8_t buffer[24];
    QCOMPARE(comm_Transact(10, 0x12, &identification, 1, buffer, sizeof buffer, 0, text),
             int16_t{24});
    QCOMPARE(adapter.sim().getRequestCount(), uint64_t{1});
    QCOMPARE(comm_ClosePort(10, text), 0);
}

// Checks that the simulator keeps to the speed of a serial line when asked to. Only a lower bound
// is tested: 31 bytes take about 2.7 ms, so the 20 exchanges need about 54 ms.
void TestMavrocommLink::pacedLineTakesTheLineTime()
{
    mavrosim::Options options = quickOptions();
    options.pacedLine = true;
    SimulatedAdapter adapter(17, options);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(17, quickTimeoutMs, text), 0);
    const uint8_t identification = 0x05;
    uint8_t buffer[24];
    QElapsedTimer clock;
    clock.start();
    constexpr int exchanges = 20;
    for (int i = 0; i < exchanges; ++i) {
        // The result is checked in each round, because a failed or shortened exchange would spoil
        // the byte count on which the expected time is based.
        QCOMPARE(comm_Transact(17, 0x12, &identification, 1, buffer, sizeof buffer, 0, text),
                 int16_t{24});
    }
    // A 4-byte request and a 27-byte confirmation: 31 bytes of 10 bits at 115200 baud. A busy
    // machine can only make it slower.
    const qint64 lineTimeNs = exchanges * 31 * mavrosim::pacedByteTime.count();
    QVERIFY2(
        clock.nsecsElapsed() >= lineTimeNs,
        qPrintable(
            QString("%1 ns for %2 ns of line time").arg(clock.nsecsElapsed()).arg(lineTimeNs)));
    QCOMPARE(comm_ClosePort(17, text), 0);
}

// The confirmation is correct but comes 400 ms after the request, later than the 230 ms limit, and
// with 0 retries the first time-out is final.
void TestMavrocommLink::lateConfirmationTimesOut()
{
    SimulatedAdapter adapter(11);
    QVERIFY(adapter.isStarted());
    // A 3-byte read with t = 50 ms gives up after 10 * 3 + 200 ms.
    adapter.setFaults([](mavrosim::Faults &faults) { faults.lateMs = 400; });
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(11, quickTimeoutMs, text), 0);
    uint8_t buffer[33];
    QCOMPARE(comm_Transact(11, 0x22, nullptr, 0, buffer, sizeof buffer, 0, text), int16_t{-5});
    QVERIFY2(QString(text).endsWith("data operation failed by timeout."), text);
    QCOMPARE(comm_ClosePort(11, text), 0);
}

// Each row makes a transaction fail in a way that leaves confirmation bytes behind. The capacity
// is the one announced to comm_Transact; only the oversized row sets it below the 24 bytes of the
// block.
void TestMavrocommLink::linkStaysInStepAfterAFailedConfirmation_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    // The identification block (24 bytes) is asked for; what is left of its confirmations
    // must not be taken for the answer to a retry or to the next request. (A retry of a late
    // one may well get the first answer: it is the answer to the same request.)
    QTest::newRow("late") << "late" << 24 << 0 << -5 << "data operation failed by timeout.";
    // Every confirmation broken: the probes in between go unrecognised, so the last attempt
    // ends with a probe's time-out.
    QTest::newRow("short") << "short" << 24 << 3 << -5 << "data operation failed by timeout.";
    QTest::newRow("oversized") << "oversized" << 2 << 2 << -3
                               << "Too small receive buffer size ('2', but '24' is needed).";
}

// Runs in three steps: provoke the failure, heal the adapter and wait until all leftover bytes are
// out, then ask for something else. Waiting first makes the leftovers lie in front of the new
// answer, the case in which a stale confirmation could be mistaken for it.
void TestMavrocommLink::linkStaysInStepAfterAFailedConfirmation()
{
    QFETCH(QString, fault);
    QFETCH(int, capacity);
    QFETCH(int, retries);
    QFETCH(int, result);
    QFETCH(QString, message);

    mavrosim::Options options = quickOptions();
    // On a paced line the rest of an oversized confirmation is still on its way when the
    // header has been read, so discarding what has arrived would not be enough.
    options.pacedLine = fault == "oversized";
    SimulatedAdapter adapter(16, options);
    QVERIFY(adapter.isStarted());
    adapter.setFaults([&](mavrosim::Faults &faults) {
        if (fault == "late") {
            faults.lateMs = 400;
        } else if (fault == "short") {
            faults.shortLength = mavrosim::Faults::always;
        }
    });
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(16, quickTimeoutMs, text), 0);
    const uint8_t identification = 0x05;
    uint8_t buffer[32] = {};
    // The array is larger than the announced capacity, so the oversized row fails because of the
    // number passed and not because of the memory behind it.
    QCOMPARE(comm_Transact(16, 0x12, &identification, 1, buffer, static_cast<uint16_t>(capacity),
                           static_cast<uint8_t>(retries), text),
             int16_t(result));
    QVERIFY2(QString(text).endsWith(message), text);

    // Assigning a fresh Faults object clears whichever fault the row has set, so the requests
    // below are answered normally.
    adapter.setFaults([](mavrosim::Faults &faults) { faults = mavrosim::Faults(); });
    // Late confirmations are still being sent after the failure; let them all arrive.
    QTRY_COMPARE(adapter.sim().getExchanges().size(), size_t(retries + 1));
    uint64_t confirmed = 0;
    for (const mavrosim::Exchange &exchange : adapter.sim().getExchanges()) {
        confirmed += exchange.confirmation.size();
    }
    QTRY_COMPARE(adapter.sim().getBytesSent(), confirmed);
    // Bytes counted as sent may still be on their way through the pseudo-terminal, hence a short
    // extra wait.
    QTest::qWait(20);

    // The stack version (two bytes, 0x0201) has the same confirmation code: only the
    // length and the bytes tell a stale answer from the right one.
    const uint8_t stackVersion = 0x10;
    // The buffer has room for 32 bytes so that a stale identification of 24 bytes would fit and be
    // returned as 24. A smaller buffer would turn that mix-up into a size error.
    QCOMPARE(comm_Transact(16, 0x12, &stackVersion, 1, buffer, sizeof buffer, 0, text), int16_t{2});
    QCOMPARE(buffer[0], uint8_t{0x02});
    QCOMPARE(buffer[1], uint8_t{0x01});
    // The block that failed before now arrives whole, so the link is usable again and not merely
    // past one request.
    QCOMPARE(comm_Transact(16, 0x12, &identification, 1, buffer, 24, 0, text), int16_t{24});
    QCOMPARE(comm_ClosePort(16, text), 0);
}

// The adapter answers one request and then hangs up. The second transaction must report a port
// error even though a retry is allowed.
void TestMavrocommLink::hangUpFailsTheNextTransaction()
{
    SimulatedAdapter adapter(12);
    QVERIFY(adapter.isStarted());
    adapter.setFaults([](mavrosim::Faults &faults) { faults.disconnectAfter = 1; });
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(12, quickTimeoutMs, text), 0);
    uint8_t buffer[33];
    QVERIFY(comm_Transact(12, 0x22, nullptr, 0, buffer, sizeof buffer, 0, text) > 0);
    // The hang-up happens on the simulator's side at its own pace; without waiting for it the next
    // request could still find the line open.
    QTRY_VERIFY(adapter.sim().isDisconnected());
    QCOMPARE(comm_Transact(12, 0x22, nullptr, 0, buffer, sizeof buffer, 1, text), int16_t{-5});
    // Either the write or the read may be the first to notice the lost line, so both texts are
    // accepted.
    QVERIFY2(
        QString(text).startsWith(
            QString("Read com port ('%1') data operation failed.").arg(adapter.devicePath())) ||
            QString(text).startsWith("Write com port"),
        text);
    comm_ClosePort(12, text);
}

// Two port numbers are pointed at the same device. The lock belongs to the device and not to the
// number: 14 is refused while 13 is open.
void TestMavrocommLink::secondOpenOfAnOpenPortFails()
{
    SimulatedAdapter adapter(13);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    const QByteArray path = adapter.devicePath().toLocal8Bit();
    QCOMPARE(comm_SetPortDevice(14, path.constData(), text), int16_t{0});

    QCOMPARE(comm_OpenPort(13, quickTimeoutMs, text), 0);
    QCOMPARE(comm_OpenPort(14, quickTimeoutMs, text), int16_t{-5});
    QVERIFY2(QString(text).startsWith(
                 QString("Open com port ('%1') operation failed.").arg(adapter.devicePath())),
             text);
    // The first handle is untouched by the refused open.
    uint8_t buffer[33];
    QVERIFY(comm_Transact(13, 0x22, nullptr, 0, buffer, sizeof buffer, 0, text) > 0);

    QCOMPARE(comm_ClosePort(13, text), 0);
    // The same open succeeds once 13 is closed, so the refusal came from the open handle and
    // closing releases the device.
    QCOMPARE(comm_OpenPort(14, quickTimeoutMs, text), 0);
    QCOMPARE(comm_ClosePort(14, text), 0);
    // Gives up the path set at the start, so number 14 does not stay pointed at this adapter's
    // device.
    comm_SetPortDevice(14, nullptr, text);
}

// While a port is open, its number and its device belong together; otherwise error texts would
// name a device other than the one in use. After closing, the path can be changed again.
void TestMavrocommLink::openPortKeepsItsDevicePath()
{
    SimulatedAdapter adapter(15);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(15, quickTimeoutMs, text), 0);
    QCOMPARE(comm_SetPortDevice(15, "/dev/ttyACM3", text), int16_t{-4});
    QCOMPARE(QString(text), QString("Com port ('15') is open on '%1'; close it before giving it "
                                    "another device.")
                                .arg(adapter.devicePath()));
    // Null counts as a change of device too and is refused in the same way.
    QCOMPARE(comm_SetPortDevice(15, nullptr, text), int16_t{-4});
    // The path it has already is no change.
    QCOMPARE(comm_SetPortDevice(15, adapter.devicePath().toLocal8Bit().constData(), text),
             int16_t{0});

    // The link is still there and still works.
    uint8_t buffer[33];
    QVERIFY(comm_Transact(15, 0x22, nullptr, 0, buffer, sizeof buffer, 0, text) > 0);
    QCOMPARE(comm_ClosePort(15, text), 0);
    // Setting a path does not open it, so this succeeds whether or not such a device exists.
    QCOMPARE(comm_SetPortDevice(15, "/dev/ttyACM3", text), int16_t{0});
}

// Goes through the argument checks, which need no adapter: -4 for a number out of range or a port
// that is not open, -5 when the system refuses to open the device.
void TestMavrocommLink::portNumbersAndHandles()
{
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_OpenPort(128, quickTimeoutMs, text), int16_t{-4});
    QCOMPARE(QString(text), QString("Required port number ('128') is out of range [1..127]."));
    QCOMPARE(comm_SetPortDevice(200, "/dev/null", text), int16_t{-4});
    QCOMPARE(QString(text), QString("Required port number ('200') is out of range [1..127]."));

    // 127 is the highest valid number, so it passes the range check and fails for want of an open
    // handle. The text shows the default path, built from the port number.
    QCOMPARE(comm_ClosePort(127, text), int16_t{-4});
    QCOMPARE(QString(text), QString("Invalid com port ('/dev/ttyUSB127') handle."));
    uint8_t byte = 0;
    QCOMPARE(comm_ReadPort(126, &byte, 1, text), int16_t{-4});
    QCOMPARE(comm_WritePort(126, &byte, 1, text), int16_t{-4});

    // The path is stored unchecked; that it does not exist comes out at comm_OpenPort, which adds
    // the system's reason to the text.
    QCOMPARE(comm_SetPortDevice(126, "/nonexistent/adapter", text), int16_t{0});
    QCOMPARE(comm_OpenPort(126, quickTimeoutMs, text), int16_t{-5});
    QCOMPARE(QString(text), QString("Open com port ('/nonexistent/adapter') operation failed. "
                                    "(No such file or directory)"));
    QCOMPARE(comm_SetPortDevice(126, "", text), int16_t{0});
    comm_OpenPort(126, quickTimeoutMs, text);
    // Only the beginning is compared, since the reason that follows depends on the machine.
    QVERIFY2(QString(text).startsWith("Open com port ('/dev/ttyUSB126')"), text);
}

void TestMavrocommLink::networkLinksNeverReachComPorts()
{
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    uint8_t buffer[33];
    // comm_OpenPort refuses 128 as out of range, but here it is taken as a network link: the
    // result is -1 for the missing enet_Startup and not a COM port error.
    QCOMPARE(comm_Transact(128, 0x22, nullptr, 0, buffer, sizeof buffer, 0, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Can not perform any network operation without enet_Startup"));
}

// The adapter on 22 is created before the one on 20, so the result cannot come from the order of
// creation. Both ends of the range are included, as the search from 22 to 22 shows.
void TestMavrocommLink::searchFindsTheLowestAnsweringPort()
{
    SimulatedAdapter upper(22);
    SimulatedAdapter lower(20);
    QVERIFY(upper.isStarted() && lower.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_FindInterface(18, 25, text), int16_t{20});
    QCOMPARE(comm_FindInterface(22, 22, text), int16_t{22});
    // The search leaves the port closed.
    QCOMPARE(comm_ClosePort(22, text), int16_t{-4});

    // A range whose start lies above its end holds no ports: nothing is found although both
    // adapters lie between the two numbers, and the text keeps the order given.
    QCOMPARE(comm_FindInterface(25, 18, text), int16_t{-2});
    QCOMPARE(QString(text), QString("MVI hasn't been found inside [COM25..COM18]."));
    lower.setFaults([](mavrosim::Faults &faults) { faults.silent = mavrosim::Faults::always; });
    QCOMPARE(comm_FindInterface(20, 21, text), int16_t{-2});
    // Two attempts on the silent port.
    QCOMPARE(lower.sim().getRequestCount(), uint64_t{3});
}

// Runs the slots with an application object that needs no display. The generated moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMavrocommLink)
#include "tst_mavrocommlink.moc"
