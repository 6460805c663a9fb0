// The library against an adapter that misbehaves, over a pseudo-terminal and over TCP: answers
// that come broken, late or not at all must neither lose an event nor report an accepted write
// as failed, and the link must answer the next request with its own confirmation. Also the
// link tables used from two threads at once.

#include "internal.h"
#include "mavrosim/simulator.h"
#include "simulatedadapter.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <dirent.h>
#include <thread>

namespace {

constexpr uint8_t serialPort = 40;
// Short time-outs keep the late and lost cases quick; the library's callers choose theirs.
constexpr uint16_t serialTimeoutMs = 50;
constexpr uint16_t tcpTimeoutMs = 300;
constexpr uint16_t distanceIndex = 64; // u16, 10 to 5000

mavrosim::Options hostileOptions(bool overTcp)
{
    mavrosim::Options options = quickOptions();
    // Long enough that a status read after an unanswered start still sees it under way.
    options.adapter.isduBusyMs = 800;
    options.network.enabled = overTcp;
    options.network.address = "127.0.0.1";
    options.network.tcpPort = 0;
    options.network.discoveryPort = 0;
    return options;
}

int openFileCount()
{
    int count = 0;
    if (DIR *folder = opendir("/proc/self/fd")) {
        while (readdir(folder)) {
            ++count;
        }
        closedir(folder);
    }
    return count;
}

// A simulated adapter reached over a pseudo-terminal (as COM port 40) or over TCP, its port
// communicating with the sensor.
class HostileLink
{
public:
    explicit HostileLink(bool overTcp, mavrosim::Options options)
        : overTcp(overTcp)
    {
        options.network.enabled = overTcp;
        if (overTcp) {
            simulator = std::make_unique<mavrosim::Simulator>(options);
            std::string error;
            if (!simulator->start(error) || enet_Startup(text) != 0) {
                return;
            }
            EnetAdapter record{};
            std::strcpy(record.address, "127.0.0.1");
            record.port = static_cast<uint16_t>(simulator->getTcpPort());
            link = enet_Open(&record, tcpTimeoutMs, text);
        } else {
            serial = std::make_unique<SimulatedAdapter>(serialPort, options);
            if (!serial->isStarted() || comm_OpenPort(serialPort, serialTimeoutMs, text) != 0) {
                return;
            }
            link = serialPort;
        }
        uint8_t state = 0;
        ready = link >= 0 && mst_SetOperatingMode(uint16_t(link), 5, 5, &state, text) == 0;
    }
    ~HostileLink()
    {
        if (overTcp) {
            enet_Cleanup();
            simulator->stop();
        } else if (link >= 0) {
            comm_ClosePort(serialPort, text);
        }
    }

    mavrosim::Simulator &sim() { return overTcp ? *simulator : serial->sim(); }
    uint16_t number() const { return uint16_t(link); }
    void setFaults(const std::function<void(mavrosim::Faults &)> &change)
    {
        mavrosim::Faults faults = sim().getFaults();
        change(faults);
        sim().setFaults(faults);
    }
    int requestsFor(uint8_t command)
    {
        int count = 0;
        for (const mavrosim::Exchange &exchange : sim().getExchanges()) {
            count += exchange.request.size() > 2 && exchange.request[2] == command;
        }
        return count;
    }
    QByteArray sensorValue(uint16_t index)
    {
        QByteArray value;
        sim().withAdapter([&](mavrosim::Adapter &adapter) {
            mavrosim::Bytes data;
            adapter.getSensor()->read(index, 0, data);
            value = bytesOf(data);
        });
        return value;
    }

    const bool overTcp;
    std::unique_ptr<SimulatedAdapter> serial;
    std::unique_ptr<mavrosim::Simulator> simulator;
    int16_t link = -1;
    bool ready = false;
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
};

void addTransports()
{
    QTest::addColumn<bool>("overTcp");
}

} // namespace

class TestMavrocommHostile : public QObject
{
    Q_OBJECT

private slots:
    void eventWithDamagedConfirmationIsHandedOverOnce_data();
    void eventWithDamagedConfirmationIsHandedOverOnce();
    void unansweredEventReadIsNotRepeated_data();
    void unansweredEventReadIsNotRepeated();
    void isduWriteWithBrokenStartEndsAsTheSensorDecided_data();
    void isduWriteWithBrokenStartEndsAsTheSensorDecided();
    void pollsRightAfterALateConfirmationGetTheirOwnAnswers_data();
    void pollsRightAfterALateConfirmationGetTheirOwnAnswers();
    void lateConfirmationIsDiscardedAfterAReopen();
    void garbageAnnouncingALongPayloadIsReadAwayQuickly_data();
    void garbageAnnouncingALongPayloadIsReadAwayQuickly();
    void serialNumberLengthMustMatchTheCharacters();
    void twoThreadsOpeningTcpLinksGetDistinctOnes();
    void portSearchPassesOverALiveLink();
};

void TestMavrocommHostile::eventWithDamagedConfirmationIsHandedOverOnce_data()
{
    addTransports();
    QTest::newRow("serial") << false;
    QTest::newRow("tcp") << true;
}

void TestMavrocommHostile::eventWithDamagedConfirmationIsHandedOverOnce()
{
    QFETCH(bool, overTcp);
    HostileLink link(overTcp, hostileOptions(overTcp));
    QVERIFY2(link.ready, link.text);
    link.sim().injectEvent(0xE4, 0x8C10);
    link.sim().injectEvent(0xF4, 0x1800);
    link.setFaults([](mavrosim::Faults &faults) {
        faults.checksumErrors = 1;
        faults.onlyCommand = 0x28;
    });
    // The first event comes as it arrived, with the failure; a repeat would have taken the
    // second one in its place.
    uint8_t qualifier = 0;
    uint16_t code = 0;
    QCOMPARE(mst_ReadEvent(link.number(), &qualifier, &code, link.text), int16_t{-6});
    QCOMPARE(QString(link.text), QString("MVI telegram response checksum error. The adapter has "
                                         "handed over the event 0xE4 0x8C10, which may be "
                                         "damaged."));
    QCOMPARE(qualifier, uint8_t{0xE4});
    QCOMPARE(code, uint16_t{0x8C10});
    QCOMPARE(mst_ReadEvent(link.number(), &qualifier, &code, link.text), int16_t{0});
    QCOMPARE(qualifier, uint8_t{0xF4});
    QCOMPARE(code, uint16_t{0x1800});
    QCOMPARE(mst_ReadEvent(link.number(), &qualifier, &code, link.text), int16_t{-1});
    QCOMPARE(link.requestsFor(0x28), 2);
}

void TestMavrocommHostile::unansweredEventReadIsNotRepeated_data()
{
    addTransports();
    QTest::addColumn<bool>("requestLost");
    QTest::addColumn<int>("events");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("next"); // the code the next read gets; -1: none is left
    const QString waiting = "An event is still waiting to be read.";
    const QString lost = "The adapter has handed the event over; it is lost.";
    for (bool overTcp : {false, true}) {
        const char *transport = overTcp ? "tcp" : "serial";
        QTest::addRow("%s, request lost", transport) << overTcp << true << 2 << waiting << 0x8C10;
        QTest::addRow("%s, confirmation of the last event lost", transport)
            << overTcp << false << 1 << lost << -1;
        // The status cannot tell the second event from the first: the caller hears that one
        // is waiting, and the next read takes it.
        QTest::addRow("%s, confirmation lost, another waiting", transport)
            << overTcp << false << 2 << waiting << 0x1800;
    }
}

void TestMavrocommHostile::unansweredEventReadIsNotRepeated()
{
    QFETCH(bool, overTcp);
    QFETCH(bool, requestLost);
    QFETCH(int, events);
    QFETCH(QString, message);
    QFETCH(int, next);
    HostileLink link(overTcp, hostileOptions(overTcp));
    QVERIFY2(link.ready, link.text);
    link.sim().injectEvent(0xE4, 0x8C10);
    if (events > 1) {
        link.sim().injectEvent(0xF4, 0x1800);
    }
    link.setFaults([&](mavrosim::Faults &faults) {
        (requestLost ? faults.silent : faults.lostConfirmations) = 1;
        faults.onlyCommand = 0x28;
    });
    uint8_t qualifier = 0;
    uint16_t code = 0;
    // The failure of the read that ran out of time: -5 on a COM port, -1 on TCP.
    QCOMPARE(mst_ReadEvent(link.number(), &qualifier, &code, link.text),
             int16_t(overTcp ? -1 : -5));
    QVERIFY2(QString(link.text).endsWith(message), link.text);
    QCOMPARE(link.requestsFor(0x28), 1);
    // The next read gets the event the adapter still holds, if any.
    const int16_t result = mst_ReadEvent(link.number(), &qualifier, &code, link.text);
    QCOMPARE(result, int16_t(next < 0 ? -1 : 0));
    if (next >= 0) {
        QCOMPARE(int(code), next);
    }
}

void TestMavrocommHostile::isduWriteWithBrokenStartEndsAsTheSensorDecided_data()
{
    addTransports();
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("isduError");
    QTest::addColumn<int>("starts");
    for (bool overTcp : {false, true}) {
        const char *transport = overTcp ? "tcp" : "serial";
        for (const char *fault : {"checksum", "short length", "confirmation lost"}) {
            QTest::addRow("%s, %s, taken", transport, fault)
                << overTcp << fault << 300 << 0 << 0 << 1;
            QTest::addRow("%s, %s, refused", transport, fault)
                << overTcp << fault << 9000 << -5 << 0x8030 << 1;
        }
        // A start that never arrived is sent again.
        QTest::addRow("%s, request lost", transport)
            << overTcp << "request lost" << 300 << 0 << 0 << 2;
    }
}

void TestMavrocommHostile::isduWriteWithBrokenStartEndsAsTheSensorDecided()
{
    QFETCH(bool, overTcp);
    QFETCH(QString, fault);
    QFETCH(int, value);
    QFETCH(int, result);
    QFETCH(int, isduError);
    QFETCH(int, starts);
    HostileLink link(overTcp, hostileOptions(overTcp));
    QVERIFY2(link.ready, link.text);
    link.setFaults([&](mavrosim::Faults &faults) {
        faults.onlyCommand = 0x24;
        if (fault == "checksum") {
            faults.checksumErrors = 1;
        } else if (fault == "short length") {
            faults.shortLength = 1;
        } else if (fault == "confirmation lost") {
            faults.lostConfirmations = 1;
        } else {
            faults.silent = 1;
        }
    });
    const uint8_t data[2] = {uint8_t(value >> 8), uint8_t(value)};
    uint16_t code = 0;
    QCOMPARE(mst_WriteOD(link.number(), distanceIndex, 0, data, sizeof data, &code, link.text),
             int16_t(result));
    QCOMPARE(int(code), isduError);
    QCOMPARE(link.requestsFor(0x24), starts);
    QCOMPARE(link.sensorValue(distanceIndex),
             result == 0 ? QByteArray(reinterpret_cast<const char *>(data), 2)
                         : QByteArray::fromHex("01F4"));
}

void TestMavrocommHostile::pollsRightAfterALateConfirmationGetTheirOwnAnswers_data()
{
    addTransports();
    QTest::newRow("serial") << false;
    QTest::newRow("tcp") << true;
}

void TestMavrocommHostile::pollsRightAfterALateConfirmationGetTheirOwnAnswers()
{
    QFETCH(bool, overTcp);
    HostileLink link(overTcp, hostileOptions(overTcp));
    QVERIFY2(link.ready, link.text);
    link.setFaults([](mavrosim::Faults &faults) {
        faults.delayed = 1;
        faults.delayedMs = 400;
        faults.onlyCommand = 0x22;
    });
    uint8_t status = 0;
    uint8_t data[32];
    uint8_t confirmation[33];
    QVERIFY(comm_Transact(link.number(), 0x22, nullptr, 0, confirmation, sizeof confirmation, 0,
                          link.text) < 0);
    // At once, while the late confirmation is still on its way: every poll must return the
    // confirmation the adapter sent for that very poll (the input wave moves between them).
    for (int poll = 0; poll < 20; ++poll) {
        const int16_t count = mst_GetStatus(link.number(), &status, data, sizeof data, link.text);
        QVERIFY2(count >= 0, link.text);
        const mavrosim::Exchange last = link.sim().getExchanges().back();
        QCOMPARE(bytesOf(last.request), QByteArray::fromHex("027022"));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&status), 1) +
                     QByteArray(reinterpret_cast<const char *>(data), count),
                 bytesOf(last.confirmation).mid(3));
    }
}

void TestMavrocommHostile::lateConfirmationIsDiscardedAfterAReopen()
{
    HostileLink link(false, hostileOptions(false));
    QVERIFY2(link.ready, link.text);
    link.setFaults([](mavrosim::Faults &faults) {
        faults.delayed = 1;
        faults.delayedMs = 300;
        faults.onlyCommand = 0x12;
    });
    const uint8_t stackVersion = 0x10;
    uint8_t value[32] = {};
    QCOMPARE(comm_Transact(serialPort, 0x12, &stackVersion, 1, value, sizeof value, 0, link.text),
             int16_t{-5});
    // Closed and opened again before the late confirmation (0x0201) has come.
    QCOMPARE(comm_ClosePort(serialPort, link.text), int16_t{0});
    QCOMPARE(comm_OpenPort(serialPort, serialTimeoutMs, link.text), int16_t{0});
    const uint8_t gadgetId = 0x08;
    QCOMPARE(comm_Transact(serialPort, 0x12, &gadgetId, 1, value, sizeof value, 0, link.text),
             int16_t{1});
    QCOMPARE(value[0], uint8_t{0x01});
    QCOMPARE(comm_Transact(serialPort, 0x12, &stackVersion, 1, value, sizeof value, 0, link.text),
             int16_t{2});
    QCOMPARE(value[1], uint8_t{0x01});
}

void TestMavrocommHostile::garbageAnnouncingALongPayloadIsReadAwayQuickly_data()
{
    addTransports();
    QTest::newRow("serial") << false;
    QTest::newRow("tcp") << true;
}

void TestMavrocommHostile::garbageAnnouncingALongPayloadIsReadAwayQuickly()
{
    QFETCH(bool, overTcp);
    HostileLink link(overTcp, hostileOptions(overTcp));
    QVERIFY2(link.ready, link.text);
    // Three bytes that announce 253 payload bytes, then the real confirmation.
    link.setFaults([](mavrosim::Faults &faults) {
        faults.garbage = 1;
        faults.garbageBytes = {0xFF, 0x40, 0x92};
        faults.onlyCommand = 0x22;
    });
    uint8_t status = 0;
    uint8_t data[32];
    const int16_t count = mst_GetStatus(link.number(), &status, data, sizeof data, link.text);
    QVERIFY2(count >= 0, link.text);
    const mavrosim::Exchange last = link.sim().getExchanges().back();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(data), count),
             bytesOf(last.confirmation).mid(4));
}

void TestMavrocommHostile::serialNumberLengthMustMatchTheCharacters()
{
    HostileLink link(false, hostileOptions(false));
    QVERIFY2(link.ready, link.text);
    // A length byte of 5 with two characters behind it.
    link.sim().withAdapter([](mavrosim::Adapter &adapter) {
        adapter.setParameterValue(0x1D, {0x05, 'A', 'B'});
    });
    MstConfig config;
    std::memset(&config, 0x5A, sizeof config);
    QCOMPARE(mst_GetConfig(link.number(), &config, link.text), int16_t{-6});
    QCOMPARE(QString(link.text), QString("Wrong data length read from mavroInterface of config "
                                         "device serial number mavroParamter - 3 bytes (should "
                                         "be 6)."));
    QCOMPARE(config.serialNumberLength, uint8_t{0x5A});
}

void TestMavrocommHostile::twoThreadsOpeningTcpLinksGetDistinctOnes()
{
    mavrosim::Options options = hostileOptions(true);
    mavrosim::Simulator simulator(options);
    std::string error;
    QVERIFY(simulator.start(error));
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(enet_Startup(text), int16_t{0});
    EnetAdapter record{};
    std::strcpy(record.address, "127.0.0.1");
    record.port = static_cast<uint16_t>(simulator.getTcpPort());

    const int filesBefore = openFileCount();
    for (int round = 0; round < 100; ++round) {
        std::atomic<int> waiting{2};
        int16_t links[2] = {-1, -1};
        auto open = [&](int which) {
            char own[MAVROCOMM_ERROR_TEXT_SIZE];
            // Both start together, so that both look for a free entry at once.
            --waiting;
            while (waiting > 0) {
            }
            links[which] = enet_Open(&record, 1000, own);
        };
        std::thread first(open, 0);
        std::thread second(open, 1);
        first.join();
        second.join();
        QVERIFY(links[0] >= 128 && links[1] >= 128);
        QVERIFY(links[0] != links[1]);
        QCOMPARE(enet_Close(uint16_t(links[0]), text), int16_t{0});
        QCOMPARE(enet_Close(uint16_t(links[1]), text), int16_t{0});
    }
    // Every socket that was opened has been closed (the simulator closes its ends as it
    // serves them one by one).
    QTRY_COMPARE(openFileCount(), filesBefore);
    enet_Cleanup();
    simulator.stop();
}

void TestMavrocommHostile::portSearchPassesOverALiveLink()
{
    ConnectedAdapter live(41, true);
    QVERIFY2(live.ready, live.text);
    SimulatedAdapter spare(43);
    QVERIFY(spare.isStarted());

    // The live link polls on a thread of its own while another thread searches over its port.
    std::atomic<bool> searching{true};
    std::atomic<int> failedPolls{0};
    std::atomic<int> polls{0};
    std::thread poller([&] {
        char text[MAVROCOMM_ERROR_TEXT_SIZE];
        uint8_t status = 0;
        uint8_t data[32];
        while (searching) {
            failedPolls += mst_GetStatus(uint16_t(live.link), &status, data, sizeof data, text) < 0;
            ++polls;
        }
    });
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    int16_t found[5];
    for (int16_t &port : found) {
        port = comm_FindInterface(41, 43, text);
    }
    searching = false;
    poller.join();
    for (int16_t port : found) {
        QCOMPARE(port, int16_t{43});
    }
    QCOMPARE(failedPolls.load(), 0);
    QVERIFY(polls > 0);
    // Only the live link's port is passed over: alone in the range, it is not found.
    QCOMPARE(comm_FindInterface(41, 41, text), int16_t{-2});
    uint8_t status = 0;
    uint8_t data[32];
    QVERIFY(mst_GetStatus(uint16_t(live.link), &status, data, sizeof data, text) >= 0);
}

QTEST_GUILESS_MAIN(TestMavrocommHostile)
#include "tst_mavrocommhostile.moc"
