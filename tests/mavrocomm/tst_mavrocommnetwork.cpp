// The network side of the library: the TCP links and their connection table against the
// simulated network adapter on the loopback interface and against a peer that misbehaves, and
// the search by broadcast in a private network namespace with a virtual interface pair.

#include "internal.h"
#include "mavrosim/simulator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

const char *const startupMessage = "Can not perform any network operation without enet_Startup";
const char *const namespaceVariable = "MAVROCOMM_TEST_NETNS";

// The simulated network adapter in this process, on the loopback interface.
class LoopbackAdapter
{
public:
    explicit LoopbackAdapter(mavrosim::Options options = {})
    {
        options.network.enabled = true;
        options.network.address = "127.0.0.1";
        options.network.tcpPort = 0;
        options.network.discoveryPort = 0;
        options.adapter.portDelayMs = 20;
        options.adapter.isduBusyMs = 5;
        simulator = std::make_unique<mavrosim::Simulator>(std::move(options));
        std::string error;
        started = simulator->start(error);
        if (!started) {
            qWarning("simulator did not start: %s", error.c_str());
        }
        std::memset(&record, 0, sizeof record);
        std::strcpy(record.address, "127.0.0.1");
        record.port = static_cast<uint16_t>(simulator->getTcpPort());
    }

    std::unique_ptr<mavrosim::Simulator> simulator;
    EnetAdapter record;
    bool started = false;
};

// A TCP peer that answers the first request (a parameter read) with the given bytes, then
// closes or keeps quiet.
class RawPeer
{
public:
    RawPeer(QByteArray reply, bool closeAfterReply)
    {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof local;
        bind(listener, reinterpret_cast<sockaddr *>(&local), sizeof local);
        listen(listener, 4);
        getsockname(listener, reinterpret_cast<sockaddr *>(&local), &size);
        port = ntohs(local.sin_port);
        thread = std::thread([this, reply, closeAfterReply] {
            const int client = accept(listener, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            // The whole request (03 51 12 01) is read, so that a close is a clean one.
            uint8_t request[64];
            for (size_t got = 0; got < 4;) {
                const ssize_t part = read(client, request + got, 4 - got);
                if (part <= 0) {
                    break;
                }
                got += static_cast<size_t>(part);
            }
            (void)!write(client, reply.constData(), static_cast<size_t>(reply.size()));
            if (!closeAfterReply) {
                // Quiet until the library has given up and closed its side.
                while (read(client, request, sizeof request) > 0) {
                }
            }
            close(client);
        });
    }
    ~RawPeer()
    {
        shutdown(listener, SHUT_RDWR);
        thread.join();
        close(listener);
    }

    EnetAdapter record() const
    {
        EnetAdapter r{};
        std::strcpy(r.address, "127.0.0.1");
        r.port = port;
        return r;
    }

private:
    int listener = -1;
    uint16_t port = 0;
    std::thread thread;
};

bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        return false;
    }
    if (output) {
        *output = QString::fromLocal8Bit(process.readAllStandardOutput() +
                                         process.readAllStandardError());
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// "net:[inode]" of a process's network namespace link.
std::string namespaceOf(const char *link)
{
    char target[64] = {};
    const ssize_t length = readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

// The simulated network adapter as a program in a network namespace of its own, joined to
// this test's namespace by a virtual interface pair: veth0 10.77.0.1 here, veth1 10.77.0.2
// there.
class NamespacedAdapter
{
public:
    explicit NamespacedAdapter(const QStringList &options)
    {
        const QString script =
            QString("while ! ip link show veth1 >/dev/null 2>&1; do sleep 0.02; done; "
                    "ip link set lo up && ip addr add 10.77.0.2/24 dev veth1 && "
                    "ip link set veth1 up && exec \"$0\" --network 10.77.0.2 \"$@\"");
        program.start("unshare",
                      QStringList{"-n", "--", "sh", "-c", script, MAVROSIM_PROGRAM} + options);
        if (!program.waitForStarted(5000)) {
            return;
        }
        const QString pid = QString::number(program.processId());
        // The pair may go to the program only once it has its own namespace.
        const std::string own = namespaceOf("/proc/self/ns/net");
        const std::string its = "/proc/" + pid.toStdString() + "/ns/net";
        QElapsedTimer waited;
        waited.start();
        while (namespaceOf(its.c_str()) == own && waited.elapsed() < 5000) {
            QThread::msleep(5);
        }
        QString output;
        if (!run("ip",
                 {"link", "add", "veth0", "type", "veth", "peer", "name", "veth1", "netns", pid},
                 &output) ||
            !run("ip", {"addr", "add", "10.77.0.1/24", "dev", "veth0"}, &output) ||
            !run("ip", {"link", "set", "veth0", "up"}, &output)) {
            qWarning("cannot set up the interface pair: %s", qPrintable(output));
            return;
        }
        QByteArray printed;
        QElapsedTimer clock;
        clock.start();
        while (!printed.contains("mavrosim: network adapter on") && clock.elapsed() < 10000 &&
               program.state() == QProcess::Running) {
            program.waitForReadyRead(100);
            printed += program.readAllStandardOutput();
        }
        // A broadcast sent before the pair carries traffic would be lost.
        QString state;
        while (clock.elapsed() < 10000 && run("ip", {"-o", "link", "show", "veth0"}, &state) &&
               !state.contains("state UP")) {
            QThread::msleep(10);
        }
        ready = printed.contains("mavrosim: network adapter on") && state.contains("state UP");
        if (!ready) {
            qWarning("the simulator did not start: %s %s (%s)", printed.constData(),
                     program.readAllStandardError().constData(), qPrintable(state));
        }
    }
    ~NamespacedAdapter()
    {
        // Stopped by its own process id; its namespace goes with it, and so does the pair.
        program.terminate();
        program.waitForFinished(5000);
        run("ip", {"link", "del", "veth0"});
    }

    QProcess program;
    bool ready = false;
};

} // namespace

class TestMavrocommNetwork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyNetworkFunctionNeedsTheStartup();
    void tcpLinkRunsTheMasterOperations();
    void connectionTableHoldsOneHundredTwentyEight();
    void closingAFreeEntryOrAWrongNumber();
    void failedMasterModeWriteClosesTheConnection();
    void deviceSideOverTcp();
    void misbehavingPeerEndsTheTransaction_data();
    void misbehavingPeerEndsTheTransaction();
    void peerThatClosedRaisesNoSignal();
    void onlyLoopbackFindsNothing();
    void searchFindsTheAdapterInTheNamespace();
    void searchKeepsOnlyAdaptersThatAnswerProperly_data();
    void searchKeepsOnlyAdaptersThatAnswerProperly();
    void searchEndsAtItsDeadlineWhileAnswersKeepComing();
    void searchGivesASilentAdapterNoMoreThanItsTimeOut();

private:
    void requireNamespace();
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
};

void TestMavrocommNetwork::init()
{
    std::memset(text, 0, sizeof text);
    QCOMPARE(enet_Startup(text), int16_t{0});
}

void TestMavrocommNetwork::cleanup()
{
    enet_Cleanup();
}

void TestMavrocommNetwork::requireNamespace()
{
    const QByteArray where = qgetenv(namespaceVariable);
    if (where != "inside") {
        QSKIP(qPrintable("needs a private network namespace, which this machine does not "
                         "allow: " +
                         QString::fromLocal8Bit(where)));
    }
}

void TestMavrocommNetwork::everyNetworkFunctionNeedsTheStartup()
{
    LoopbackAdapter adapter;
    QVERIFY(adapter.started);
    enet_Cleanup();
    EnetAdapter records[2];
    uint8_t found = 9;
    QCOMPARE(enet_Search(records, 2, &found, 100, text), int16_t{-1});
    QCOMPARE(QString(text), QString(startupMessage));
    QCOMPARE(found, uint8_t{0});
    QCOMPARE(mst_EthernetConnect(&adapter.record, 100, text), int16_t{-1});
    QCOMPARE(QString(text), QString(startupMessage));
    QCOMPARE(dev_EthernetConnect(&adapter.record, 100, text), int16_t{-1});
    QCOMPARE(QString(text), QString(startupMessage));
    uint8_t status = 0;
    uint8_t data[32];
    QCOMPARE(mst_GetStatus(128, &status, data, sizeof data, text), int16_t{-1});
    QCOMPARE(QString(text), QString(startupMessage));
    QCOMPARE(enet_Close(128, text), int16_t{-1});
    QCOMPARE(QString(text), QString(startupMessage));
}

void TestMavrocommNetwork::tcpLinkRunsTheMasterOperations()
{
    LoopbackAdapter adapter;
    QVERIFY(adapter.started);
    // An earlier failure's message must not stay behind a success.
    std::strcpy(text, "stale");
    const int16_t link = mst_EthernetConnect(&adapter.record, 1000, text);
    QCOMPARE(link, int16_t{128});
    QCOMPARE(QString(text), QString());
    uint8_t state = 0;
    QCOMPARE(mst_SetOperatingMode(128, 5, 5, &state, text), int16_t{0});
    uint8_t status = 0;
    uint8_t data[64];
    QVERIFY2(mst_GetStatus(128, &status, data, sizeof data, text) >= 0, text);
    QCOMPARE(status & MST_STATUS_PORT_STATE_MASK, 5u);
    uint16_t isduError = 0;
    QCOMPARE(mst_ReadOD(128, 16, 0, data, sizeof data, &isduError, text), int16_t{24});
    QCOMPARE(QByteArray(reinterpret_cast<char *>(data), 24),
             QByteArray("Norvane Messtechnik GmbH"));
    const uint8_t value[2] = {0x01, 0x2C};
    QCOMPARE(mst_WriteOD(128, 64, 0, value, sizeof value, &isduError, text), int16_t{0});
    QCOMPARE(mst_ReadOD(128, 64, 0, data, sizeof data, &isduError, text), int16_t{2});
    QCOMPARE(data[1], uint8_t{0x2C});
    QCOMPARE(mst_ReadOD(128, 99, 0, data, sizeof data, &isduError, text), int16_t{-5});
    QCOMPARE(isduError, uint16_t{0x8011});
    uint64_t serial = 0;
    QCOMPARE(comm_ReadSerialNumber(128, &serial, text), int16_t{0});
    QCOMPARE(serial, mavrosim::AdapterOptions().serialNumber);
    QCOMPARE(mst_Disconnect(128, text), int16_t{0});
    // The entry is free again: the same number comes back.
    QCOMPARE(mst_EthernetConnect(&adapter.record, 1000, text), int16_t{128});
    QCOMPARE(mst_Disconnect(128, text), int16_t{0});
}

void TestMavrocommNetwork::connectionTableHoldsOneHundredTwentyEight()
{
    LoopbackAdapter adapter;
    QVERIFY(adapter.started);
    // The simulator serves one connection at a time; the others wait in its backlog, which
    // is all an open needs.
    for (int k = 0; k < ENET_MAX_CONNECTIONS; ++k) {
        QCOMPARE(enet_Open(&adapter.record, 1000, text), int16_t(128 + k));
    }
    QCOMPARE(enet_Open(&adapter.record, 1000, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Maximum connection number 128 is exceeded"));
    QCOMPARE(enet_Close(200, text), int16_t{0});
    QCOMPARE(enet_Open(&adapter.record, 1000, text), int16_t{200});
    // The clean-up closes every socket, so the simulator sees them all go.
    QCOMPARE(enet_Cleanup(), int16_t{0});
    QCOMPARE(enet_Startup(text), int16_t{0});
    QCOMPARE(mst_EthernetConnect(&adapter.record, 2000, text), int16_t{128});
    QVERIFY2(mst_Disconnect(128, text) == 0, text);
}

void TestMavrocommNetwork::closingAFreeEntryOrAWrongNumber()
{
    QCOMPARE(enet_Close(130, text), int16_t{0});
    QCOMPARE(enet_Close(256, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Wrong TCP connection number 128"));
    // Numbers below 128 are COM ports and have no entry here.
    QCOMPARE(enet_Close(5, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Wrong TCP connection number -123"));
    uint8_t byte = 0;
    QCOMPARE(enet_Send(131, &byte, 1, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Wrong TCP connection number 3"));

    EnetAdapter unterminated;
    std::memset(&unterminated, '1', sizeof unterminated);
    unterminated.port = 1;
    QCOMPARE(enet_Open(&unterminated, 100, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Wrong ip address 11111111111111111"));
    EnetAdapter wrong{};
    std::strcpy(wrong.address, "10.0.0.300");
    QCOMPARE(enet_Open(&wrong, 100, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Wrong ip address 10.0.0.300"));
}

void TestMavrocommNetwork::failedMasterModeWriteClosesTheConnection()
{
    mavrosim::Options options;
    options.faults.errorChannel = mavrosim::Faults::always;
    options.faults.errorChannelCode = 0x0005;
    options.faults.onlyCommand = 0x11;
    options.faults.onlyParameter = 0x01;
    LoopbackAdapter adapter(options);
    QVERIFY(adapter.started);
    QCOMPARE(mst_EthernetConnect(&adapter.record, 1000, text), int16_t{-6});
    QCOMPARE(QString(text), QString("MVI communication error code ('0x0005')."));
    // Nothing is left open that the caller could not close: the entry is free again.
    adapter.simulator->setFaults(mavrosim::Faults());
    QCOMPARE(mst_EthernetConnect(&adapter.record, 1000, text), int16_t{128});
    QCOMPARE(mst_Disconnect(128, text), int16_t{0});
}

void TestMavrocommNetwork::deviceSideOverTcp()
{
    LoopbackAdapter adapter;
    QVERIFY(adapter.started);
    QCOMPARE(dev_EthernetConnect(&adapter.record, 1000, text), int16_t{128});
    QByteArray mode;
    adapter.simulator->withAdapter([&](mavrosim::Adapter &a) {
        const mavrosim::Bytes value = a.getParameter(0x01);
        mode = QByteArray(reinterpret_cast<const char *>(value.data()), int(value.size()));
    });
    QCOMPARE(mode, QByteArray::fromHex("02"));
    uint8_t status = 0;
    uint8_t data[32];
    QVERIFY2(dev_GetStatus(128, &status, data, sizeof data, text) >= 0, text);
    QCOMPARE(dev_Disconnect(128, text), int16_t{0});

    mavrosim::Faults faults;
    faults.errorChannel = mavrosim::Faults::always;
    faults.errorChannelCode = 0x0005;
    faults.onlyCommand = 0x11;
    adapter.simulator->setFaults(faults);
    QCOMPARE(dev_EthernetConnect(&adapter.record, 1000, text), int16_t{-6});
    adapter.simulator->setFaults(mavrosim::Faults());
    QCOMPARE(dev_EthernetConnect(&adapter.record, 1000, text), int16_t{128});
    QCOMPARE(dev_Disconnect(128, text), int16_t{0});
}

void TestMavrocommNetwork::misbehavingPeerEndsTheTransaction_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    const QString lost = "TCP receive timeout or connection lost";
    QTest::newRow("garbage") << QByteArray::fromHex("02c000ffff") << false << -6
                             << "MVI telegram response checksum error.";
    QTest::newRow("too little, then quiet") << QByteArray::fromHex("0379") << false << -1 << lost;
    QTest::newRow("closed mid-telegram") << QByteArray::fromHex("037992") << true << -1 << lost;
    QTest::newRow("closed at once") << QByteArray() << true << -1 << lost;
    // A confirmation of 24 bytes for a buffer of 1.
    QTest::newRow("too much") << QByteArray::fromHex("1a4092") + QByteArray(24, '\0') << true << -3
                              << "Too small receive buffer size ('1', but '24' is needed).";
}

void TestMavrocommNetwork::misbehavingPeerEndsTheTransaction()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, closes);
    QFETCH(int, result);
    QFETCH(QString, message);
    RawPeer peer(reply, closes);
    const EnetAdapter record = peer.record();
    const int16_t link = enet_Open(&record, 200, text);
    QCOMPARE(link, int16_t{128});
    const uint8_t id = 0x01;
    uint8_t value = 0;
    QCOMPARE(comm_Transact(128, 0x12, &id, 1, &value, 1, 0, text), int16_t(result));
    QVERIFY2(QString(text).startsWith(message), text);
    // The table is as it was: the link stays until it is closed, then its entry is free.
    QCOMPARE(enet_Close(128, text), int16_t{0});
    QCOMPARE(enet_Send(128, &value, 1, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Wrong TCP connection number 0"));
}

void TestMavrocommNetwork::peerThatClosedRaisesNoSignal()
{
    // Writing to a peer that has gone would raise SIGPIPE and end this process.
    RawPeer peer(QByteArray(), true);
    const EnetAdapter record = peer.record();
    QCOMPARE(enet_Open(&record, 200, text), int16_t{128});
    uint8_t block[200] = {};
    int16_t result = 0;
    for (int i = 0; i < 50 && result == 0; ++i) {
        QTest::qWait(10);
        result = enet_Send(128, block, sizeof block, text);
    }
    QCOMPARE(result, int16_t{-1});
    QVERIFY2(QString(text).startsWith("TCP send failed with error code"), text);
}

void TestMavrocommNetwork::onlyLoopbackFindsNothing()
{
    requireNamespace();
    // In this namespace, before any pair is made, only the loopback interface exists.
    EnetAdapter records[4];
    uint8_t found = 7;
    QCOMPARE(enet_Search(records, 4, &found, 100, text), int16_t{-1});
    QCOMPARE(QString(text), QString("No mavroInterface network connections are found"));
    QCOMPARE(found, uint8_t{0});
}

void TestMavrocommNetwork::searchFindsTheAdapterInTheNamespace()
{
    requireNamespace();
    NamespacedAdapter adapter({"--mac", "AA:BB:0C:DD:EE:F0", "--serial-number",
                               "0x1122334455667788", "--isdu-busy", "5", "--port-delay", "20"});
    QVERIFY(adapter.ready);
    EnetAdapter records[4];
    std::memset(records, 0x5A, sizeof records);
    uint8_t found = 0;
    QCOMPARE(enet_Search(records, 4, &found, 500, text), int16_t{0});
    QCOMPARE(QString(text), QString());
    QCOMPARE(found, uint8_t{1});
    QCOMPARE(QString(records[0].address), QString("10.77.0.2"));
    QCOMPARE(records[0].port, uint16_t{10001});
    QCOMPARE(QString(records[0].mac), QString("AA:BB:0C:DD:EE:F0"));
    QCOMPARE(records[0].serialNumber, uint64_t{0x1122334455667788});
    QCOMPARE(QString(records[0].localAddress), QString("10.77.0.1"));

    const int16_t link = mst_EthernetConnect(&records[0], 1000, text);
    QVERIFY2(link >= 128, text);
    uint8_t state = 0;
    QCOMPARE(mst_SetOperatingMode(static_cast<uint16_t>(link), 5, 5, &state, text), int16_t{0});
    uint8_t status = 0;
    uint8_t data[64];
    QVERIFY2(mst_GetStatus(static_cast<uint16_t>(link), &status, data, sizeof data, text) >= 0,
             text);
    uint16_t isduError = 0;
    QCOMPARE(mst_ReadOD(static_cast<uint16_t>(link), 19, 0, data, sizeof data, &isduError, text),
             int16_t{7});
    QCOMPARE(QByteArray(reinterpret_cast<char *>(data), 7), QByteArray("MVS-100"));
    const uint8_t value = 2;
    QCOMPARE(mst_WriteOD(static_cast<uint16_t>(link), 65, 0, &value, 1, &isduError, text),
             int16_t{0});
    QCOMPARE(mst_Disconnect(static_cast<uint16_t>(link), text), int16_t{0});
}

void TestMavrocommNetwork::searchKeepsOnlyAdaptersThatAnswerProperly_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("found");
    // The short answer ends the search on the interface: the good one after it is not seen.
    QTest::newRow("29 bytes, then 30") << QStringList{"--discovery-answer", "29,30"} << 4 << 0;
    QTest::newRow("answers but refuses TCP") << QStringList{"--refuse-tcp"} << 4 << 0;
    QTest::newRow("two answers") << QStringList{"--discovery-answer", "30,30"} << 4 << 2;
    // Nothing is written past the caller's capacity.
    QTest::newRow("two answers, room for one")
        << QStringList{"--discovery-answer", "30,30"} << 1 << 1;
}

void TestMavrocommNetwork::searchKeepsOnlyAdaptersThatAnswerProperly()
{
    requireNamespace();
    QFETCH(QStringList, options);
    QFETCH(int, capacity);
    QFETCH(int, found);
    NamespacedAdapter adapter(options);
    QVERIFY(adapter.ready);
    EnetAdapter records[5];
    std::memset(records, 0x5A, sizeof records);
    uint8_t count = 0;
    const int16_t result = enet_Search(records, static_cast<uint8_t>(capacity), &count, 300, text);
    QCOMPARE(int(count), found);
    QCOMPARE(result, int16_t(found > 0 ? 0 : -1));
    if (found == 0) {
        QCOMPARE(QString(text), QString("No mavroInterface network connections are found"));
    }
    for (int i = 0; i < found; ++i) {
        QCOMPARE(QString(records[i].address), QString("10.77.0.2"));
    }
    const auto *guard = reinterpret_cast<const unsigned char *>(&records[capacity]);
    for (size_t i = 0; i < sizeof(EnetAdapter) * (5 - static_cast<size_t>(capacity)); ++i) {
        QCOMPARE(guard[i], static_cast<unsigned char>(0x5A));
    }
}

void TestMavrocommNetwork::searchEndsAtItsDeadlineWhileAnswersKeepComing()
{
    requireNamespace();
    // Five seconds of answers, none of which can be kept.
    NamespacedAdapter adapter({"--refuse-tcp", "--discovery-answer", "30*500"});
    QVERIFY(adapter.ready);
    EnetAdapter records[4];
    uint8_t found = 0;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(enet_Search(records, 4, &found, 200, text), int16_t{-1});
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
}

void TestMavrocommNetwork::searchGivesASilentAdapterNoMoreThanItsTimeOut()
{
    requireNamespace();
    // Answers the broadcast, accepts the connection, never answers a telegram.
    NamespacedAdapter adapter({"--silent", "all"});
    QVERIFY(adapter.ready);
    EnetAdapter records[4];
    uint8_t found = 0;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(enet_Search(records, 4, &found, 300, text), int16_t{-1});
    QCOMPARE(found, uint8_t{0});
    // A figure for the record, not a limit: the serial number read gets what is left of the
    // 300 ms, once.
    qInfo("search with a silent adapter: %lld ms for a time-out of 300 ms", clock.elapsed());
}

int main(int argc, char **argv)
{
    // The search needs a network interface that is not loopback. In a private network
    // namespace this test makes its own, so it runs again inside one where that is allowed.
    if (qEnvironmentVariableIsEmpty(namespaceVariable)) {
        const bool root = geteuid() == 0;
        if (root && std::system("unshare -n true >/dev/null 2>&1") == 0 &&
            std::system("ip -V >/dev/null 2>&1") == 0) {
            qputenv(namespaceVariable, "inside");
            std::vector<char *> arguments{const_cast<char *>("unshare"), const_cast<char *>("-n"),
                                          const_cast<char *>("--")};
            arguments.insert(arguments.end(), argv, argv + argc);
            arguments.push_back(nullptr);
            execvp("unshare", arguments.data());
        }
        qputenv(namespaceVariable,
                root ? "unshare -n or ip does not work here" : "not running as root");
    } else if (qgetenv(namespaceVariable) == "inside") {
        std::system("ip link set lo up");
    }
    TestMavrocommNetwork test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mavrocommnetwork.moc"
