// The simulated adapter on its own: raw telegrams on its terminal, malformed and truncated
// input, the sensor file, and the program started and stopped by its process id.

#include "mavrosim/options.h"
#include "mavrosim/sensor.h"
#include "simulatedadapter.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal as a test peer that writes and reads raw bytes, without the library.
class RawTerminal
{
public:
    explicit RawTerminal(const QString &path)
    {
        fd = open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            termios line{};
            tcgetattr(fd, &line);
            cfmakeraw(&line);
            tcsetattr(fd, TCSANOW, &line);
        }
    }
    ~RawTerminal()
    {
        if (fd >= 0) {
            close(fd);
        }
    }
    bool isOpen() const { return fd >= 0; }
    void send(const QByteArray &bytes)
    {
        QCOMPARE(write(fd, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
    }

    // Everything that arrives until nothing more comes for quietMs.
    QByteArray receive(int quietMs = 300)
    {
        QByteArray received;
        pollfd watched{fd, POLLIN, 0};
        while (poll(&watched, 1, quietMs) > 0) {
            char chunk[512];
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got <= 0) {
                break;
            }
            received.append(chunk, static_cast<int>(got));
        }
        return received;
    }

private:
    int fd = -1;
};

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestMavrosim : public QObject
{
    Q_OBJECT

private slots:
    void answersTheWorkedExample();
    void survivesMalformedAndTruncatedRequests_data();
    void survivesMalformedAndTruncatedRequests();
    void refusesUnknownCommandsOnTheErrorChannel();
    void sensorFileErrorsNameTheLine_data();
    void sensorFileErrorsNameTheLine();
    void sensorFileDescribesTheIsduStore();
    void blockParameterisationTakesTheSetAtItsEnd_data();
    void blockParameterisationTakesTheSetAtItsEnd();
    void refusalsLocksAndWholeRecordWrites();
    void theTraceNamesTheBlockCommands();
    void processDataFollowsItsWaves();
    void boundedFieldsMoveWithinTheirBounds_data();
    void boundedFieldsMoveWithinTheirBounds();
    void helpTellsHowToStartAndConnect();
    void controlCommandsPlayTheExternalMaster();
    void networkOptionsAreChecked_data();
    void networkOptionsAreChecked();
    void programRunsUntilTerminatedAndRemovesItsLink();
    void networkProgramOutlivesAClientThatLeavesWhileItWrites();
};

void TestMavrosim::answersTheWorkedExample()
{
    SimulatedAdapter adapter(30);
    QVERIFY(adapter.isStarted());
    RawTerminal terminal(adapter.devicePath());
    QVERIFY(terminal.isOpen());
    terminal.send(hex("03511201"));
    QCOMPARE(terminal.receive(), hex("03799201"));
}

void TestMavrosim::survivesMalformedAndTruncatedRequests_data()
{
    QTest::addColumn<QByteArray>("garbage");
    QTest::newRow("length bytes below 2") << hex("000101");
    QTest::newRow("wrong checksum") << hex("03521201");
    QTest::newRow("wrong channel") << hex("03111201");
    QTest::newRow("truncated") << hex("035112");
    QTest::newRow("long announcement, few bytes") << hex("FF7022");
    QByteArray noise;
    for (int i = 0; i < 700; ++i) {
        noise.append(static_cast<char>((i * 37 + 11) & 0xFF));
    }
    QTest::newRow("noise") << noise;
}

void TestMavrosim::survivesMalformedAndTruncatedRequests()
{
    QFETCH(QByteArray, garbage);
    SimulatedAdapter adapter(31);
    QVERIFY(adapter.isStarted());
    RawTerminal terminal(adapter.devicePath());
    QVERIFY(terminal.isOpen());
    terminal.send(garbage);
    // Whatever the garbage held, a complete request after a pause is answered as ever.
    terminal.receive(250);
    terminal.send(hex("03511201"));
    QCOMPARE(terminal.receive(), hex("03799201"));
}

void TestMavrosim::refusesUnknownCommandsOnTheErrorChannel()
{
    SimulatedAdapter adapter(32);
    QVERIFY(adapter.isStarted());
    RawTerminal terminal(adapter.devicePath());
    // Command 0x7E, framed here by hand.
    terminal.send(hex("024C7E"));
    const QByteArray answer = terminal.receive();
    QCOMPARE(answer,
             bytesOf(mavrosim::frameTelegram(mavrosim::Channel::Error, 0xFE, {0x00, 0x01})));
}

void TestMavrosim::sensorFileErrorsNameTheLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown statement") << "pd-out 2\nsensor x\n"
                                       << "test:2: unknown statement 'sensor'";
    QTest::newRow("bad access") << "isdu 16 0 rx string \"a\"\n"
                                << "test:1: access must be ro, wo or rw";
    QTest::newRow("unquoted string") << "isdu 16 0 ro string abc\n"
                                     << "test:1: a string value must be in double quotes";
    QTest::newRow("open quote") << "isdu 16 0 ro string \"abc\n"
                                << "test:1: unterminated string";
    QTest::newRow("float without range") << "pd-in fsine:1\n"
                                         << "test:1: fsine needs LOW:HIGH";
    QTest::newRow("text too long") << "pd-in text:33\n"
                                   << "test:1: text needs OCTETS from 1 to 32";
    QTest::newRow("too much process data") << "pd-in ramp:32,ramp:32,ramp:32,ramp:32,ramp:32,"
                                              "ramp:32,ramp:32,ramp:32,ramp:8\n"
                                           << "test:1: process data input is longer than 32 bytes";
    QTest::newRow("bound above the bits") << "pd-in ramp:8:0:256\n"
                                          << "test:1: ramp:8:0:256: LOW and HIGH must lie within "
                                             "0 and 255 for 8 bits";
    QTest::newRow("signed bound below the bits")
        << "pd-in const:8=1,sine:16:-32769:0\n"
        << "test:1: sine:16:-32769:0: LOW and HIGH must lie within -32768 and 32767 for 16 "
           "signed bits";
    QTest::newRow("signed high above the bits")
        << "pd-in ramp:8:-1:200\n"
        << "test:1: ramp:8:-1:200: LOW and HIGH must lie within -128 and 127 for 8 signed bits";
    QTest::newRow("low above high") << "pd-in ramp:16:10:5\n"
                                    << "test:1: ramp:16:10:5: LOW must not be above HIGH";
    QTest::newRow("bound not a number") << "pd-in sine:16:a:5\n"
                                        << "test:1: sine:16:a:5: LOW and HIGH must be numbers";
    QTest::newRow("one bound") << "pd-in ramp:16:5\n"
                               << "test:1: ramp needs BITS or BITS:LOW:HIGH";
    QTest::newRow("bounds and more") << "pd-in sine:16:0:5:9\n"
                                     << "test:1: sine needs BITS or BITS:LOW:HIGH";
    QTest::newRow("bounded constant") << "pd-in const:8:0:1=3\n"
                                      << "test:1: const needs BITS=VALUE";
    QTest::newRow("bounds on a width the simulator lacks")
        << "pd-in ramp:12:0:100\n"
        << "test:1: field width must be 8, 16, 24 or 32 bits";
    // Subindex 0 reads the whole record, which one confirmation could not carry.
    QTest::newRow("record too long")
        << "isdu 70 1 rw octets 00 max 200\nisdu 70 2 rw u32 0\n"
           "isdu 70 3 rw string \"\" max 29\n"
        << "test:3: the subindexes of index 70 hold more than 232 bytes";
}

void TestMavrosim::sensorFileErrorsNameTheLine()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    mavrosim::SensorConfig config;
    std::string message;
    QVERIFY(!mavrosim::parseSensorText(text.toStdString(), "test", config, message));
    QCOMPARE(QString::fromStdString(message), error);
}

void TestMavrosim::sensorFileDescribesTheIsduStore()
{
    mavrosim::SensorConfig config;
    std::string message;
    QVERIFY2(mavrosim::parseSensorText("pd-in const:16=0x1234,const:8=7\n"
                                       "syscmd 0x80\n"
                                       "isdu 16 0 ro string \"Say \\\"hi\\\"\"\n"
                                       "isdu 40 1 rw u16 7 range 0 9\n"
                                       "isdu 40 2 rw i8 -2\n",
                                       "test", config, message),
             message.c_str());
    mavrosim::Sensor sensor(config);
    mavrosim::Bytes data;
    QCOMPARE(sensor.read(16, 0, data), uint16_t{0});
    QCOMPARE(bytesOf(data), QByteArray("Say \"hi\""));
    // Subindex 0 of a record is the whole record.
    QCOMPARE(sensor.read(40, 0, data), uint16_t{0});
    QCOMPARE(bytesOf(data), hex("0007FE"));
    QCOMPARE(sensor.read(40, 3, data), mavrosim::isduerror::SubindexNotAvailable);
    QCOMPARE(sensor.read(41, 0, data), mavrosim::isduerror::IndexNotAvailable);
    QCOMPARE(sensor.write(40, 1, {0x00, 0x0A}), mavrosim::isduerror::ValueOutOfRange);
    QCOMPARE(sensor.write(40, 1, {0x0A}), mavrosim::isduerror::LengthUnderrun);
    QCOMPARE(sensor.write(40, 1, {0x00, 0x00, 0x01}), mavrosim::isduerror::LengthOverrun);
    QCOMPARE(sensor.write(16, 0, {'x'}), mavrosim::isduerror::AccessDenied);
    QCOMPARE(sensor.write(2, 0, {0x81}), mavrosim::isduerror::FunctionNotAvailable);
    QCOMPARE(sensor.write(2, 0, {0x80}), uint16_t{0});
    QCOMPARE(sensor.getLastSystemCommand(), 0x80);
    QCOMPARE(sensor.read(2, 0, data), mavrosim::isduerror::AccessDenied);
    QCOMPARE(bytesOf(sensor.getProcessDataInput(1234)), hex("123407"));
}

namespace {

// A sensor that takes block parameterisation, with a lock, a number, a record held by its
// items (one of them read-only) and a string.
mavrosim::SensorConfig blockSensor()
{
    mavrosim::SensorConfig config;
    std::string message;
    const bool parsed = mavrosim::parseSensorText("syscmd 0x03 0x04 0x05 0x06 0x82\n"
                                                  "isdu 12 0 rw u16 0\n"
                                                  "isdu 40 0 rw u8 5 range 0 9\n"
                                                  "isdu 41 1 rw u8 1\n"
                                                  "isdu 41 2 ro u8 2\n"
                                                  "isdu 42 0 rw string \"a\" max 4\n",
                                                  "block", config, message);
    if (!parsed) {
        qWarning("%s", message.c_str());
    }
    return config;
}

QByteArray readOf(const mavrosim::Sensor &sensor, uint16_t index, uint8_t subindex = 0)
{
    mavrosim::Bytes data;
    const uint16_t error = sensor.read(index, subindex, data);
    return error ? "error " + QByteArray::number(error, 16) : bytesOf(data);
}

} // namespace

void TestMavrosim::blockParameterisationTakesTheSetAtItsEnd_data()
{
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("refuseSet");
    QTest::addColumn<int>("endError");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("taken");
    QTest::newRow("ParamDownloadEnd") << 0x04 << false << 0 << hex("07") << 1;
    QTest::newRow("ParamDownloadStore") << 0x05 << false << 0 << hex("07") << 1;
    QTest::newRow("ParamBreak drops the set") << 0x06 << false << 0 << hex("05") << 0;
    QTest::newRow("end refused") << 0x04 << true << 0x8041 << hex("05") << 0;
    QTest::newRow("store refused") << 0x05 << true << 0x8041 << hex("05") << 0;
}

void TestMavrosim::blockParameterisationTakesTheSetAtItsEnd()
{
    QFETCH(int, end);
    QFETCH(bool, refuseSet);
    QFETCH(int, endError);
    QFETCH(QByteArray, after);
    QFETCH(int, taken);
    mavrosim::Sensor sensor(blockSensor());
    mavrosim::SensorFaults faults;
    faults.refuseSet = refuseSet;
    sensor.setFaults(faults);

    QCOMPARE(sensor.write(2, 0, {0x03}), uint16_t{0});
    QVERIFY(sensor.isInBlock());
    QCOMPARE(sensor.write(40, 0, {0x07}), uint16_t{0});
    QCOMPARE(sensor.write(42, 0, {'b', 'c'}), uint16_t{0});
    // Each value is checked at once; the set in force is what reads show meanwhile.
    QCOMPARE(sensor.write(40, 0, {0x0A}), mavrosim::isduerror::ValueOutOfRange);
    QCOMPARE(readOf(sensor, 40), hex("05"));
    QCOMPARE(readOf(sensor, 42), QByteArray("a"));

    QCOMPARE(sensor.write(2, 0, {uint8_t(end)}), uint16_t(endError));
    QVERIFY(!sensor.isInBlock());
    QCOMPARE(readOf(sensor, 40), after);
    QCOMPARE(readOf(sensor, 42), after == hex("07") ? QByteArray("bc") : QByteArray("a"));
    QCOMPARE(sensor.getTakenSets(), taken);
    // Nothing is left over for the next download.
    QCOMPARE(sensor.write(2, 0, {0x04}), mavrosim::isduerror::FunctionTemporarilyUnavailable);
}

void TestMavrosim::refusalsLocksAndWholeRecordWrites()
{
    mavrosim::Faults faults;
    std::string error;
    QVERIFY(mavrosim::applyFaultOption(faults, "refuse-index", "40:0x8022", error));
    QCOMPARE(faults.sensor.refusedIndex, 40);
    QCOMPARE(faults.sensor.refusedIndexError, uint16_t{0x8022});
    QVERIFY(mavrosim::isFlagFault("refuse-set"));
    QVERIFY(mavrosim::applyFaultOption(faults, "refuse-set", "on", error));
    QVERIFY(faults.sensor.refuseSet);
    QVERIFY(!mavrosim::applyFaultOption(faults, "refuse-index", "x", error));

    mavrosim::Sensor sensor(blockSensor());
    mavrosim::SensorFaults refuse40;
    refuse40.refusedIndex = 40;
    sensor.setFaults(refuse40);
    QCOMPARE(sensor.write(40, 0, {0x06}), mavrosim::isduerror::ValueOutOfRange);
    QCOMPARE(sensor.write(42, 0, {'z'}), uint16_t{0});
    sensor.setFaults({});

    // Parameter access locked: only the locks and the commands may be written.
    QCOMPARE(sensor.write(12, 0, {0x00, 0x01}), uint16_t{0});
    QCOMPARE(sensor.write(40, 0, {0x06}), mavrosim::isduerror::AccessDenied);
    QCOMPARE(sensor.write(2, 0, {0x03}), uint16_t{0});
    QCOMPARE(sensor.write(2, 0, {0x06}), uint16_t{0});
    QCOMPARE(sensor.write(12, 0, {0x00, 0x00}), uint16_t{0});
    QCOMPARE(sensor.write(40, 0, {0x06}), uint16_t{0});

    // Subindex 0 of a record held by its items: one after the other, as a read gives them;
    // the read-only item must keep its value.
    QCOMPARE(readOf(sensor, 41), hex("0102"));
    QCOMPARE(sensor.write(41, 0, {0x09, 0x02}), uint16_t{0});
    QCOMPARE(readOf(sensor, 41, 1), hex("09"));
    QCOMPARE(sensor.write(41, 0, {0x08, 0x03}), mavrosim::isduerror::AccessDenied);
    QCOMPARE(sensor.write(41, 0, {0x08}), mavrosim::isduerror::LengthUnderrun);
    QCOMPARE(sensor.write(41, 0, {0x08, 0x02, 0x00}), mavrosim::isduerror::LengthOverrun);
    QCOMPARE(readOf(sensor, 41), hex("0902"));
}

void TestMavrosim::theTraceNamesTheBlockCommands()
{
    QTemporaryDir folder;
    mavrosim::Options options = quickOptions();
    options.sensor = blockSensor();
    options.tracePath = folder.filePath("trace.txt").toStdString();
    SimulatedAdapter adapter(38, options);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    uint8_t state = 0;
    QCOMPARE(mst_Connect(38, 38, text), int16_t{38});
    QCOMPARE(mst_SetOperatingMode(38, 5, 5, &state, text), int16_t{0});
    uint16_t isduError = 0;
    for (uint8_t command : {0x03, 0x05, 0x82}) {
        QCOMPARE(mst_WriteOD(38, 2, 0, &command, 1, &isduError, text), int16_t{0});
    }
    mst_Disconnect(38, text);
    QFile trace(folder.filePath("trace.txt"));
    QVERIFY(trace.open(QIODevice::ReadOnly));
    const QByteArray lines = trace.readAll();
    QVERIFY2(lines.contains("24 02 00 00 03  (ParamDownloadStart)\n"), lines.constData());
    QVERIFY(lines.contains("24 02 00 00 05  (ParamDownloadStore)\n"));
    QVERIFY(lines.contains("24 02 00 00 82\n"));
}

void TestMavrosim::processDataFollowsItsWaves()
{
    mavrosim::SensorConfig config;
    std::string message;
    QVERIFY(mavrosim::parseSensorText("pd-in sine:16,ramp:8\npd-period 1000\n", "test", config,
                                      message));
    const mavrosim::Sensor sensor(config);
    QCOMPARE(bytesOf(sensor.getProcessDataInput(0)), hex("800000"));
    QCOMPARE(bytesOf(sensor.getProcessDataInput(250)), hex("FFFF3F"));
    QCOMPARE(bytesOf(sensor.getProcessDataInput(500)), hex("80007F"));
    QCOMPARE(bytesOf(sensor.getProcessDataInput(750)), hex("0000BF"));
    // Periodic.
    QCOMPARE(sensor.getProcessDataInput(1250), sensor.getProcessDataInput(250));

    // A Float32 rising from -10 to 10 and one swinging between 0 and 2, then tenths of seconds.
    QVERIFY2(mavrosim::parseSensorText("pd-in framp:-10:10,fsine:0:2,text:4\npd-period 1000\n",
                                       "test", config, message),
             message.c_str());
    const mavrosim::Sensor floats(config);
    QCOMPARE(bytesOf(floats.getProcessDataInput(0)), hex("C1200000"
                                                         "3F800000") +
                                                         "0000");
    QCOMPARE(bytesOf(floats.getProcessDataInput(250)), hex("C0A00000"
                                                           "40000000") +
                                                           "0002");
    QCOMPARE(bytesOf(floats.getProcessDataInput(123456)), hex("BF6147AE"
                                                              "3FA2F017") +
                                                              "1234");
}

void TestMavrosim::boundedFieldsMoveWithinTheirBounds_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QByteArray>("frame");
    // A period of 1000 ms: a ramp is a quarter up at 250 ms, a sine at its top. The frames: 24
    // bits of ramp, 16 of sine, 8 of signed ramp.
    const QString layout = "ramp:24:0:100000,sine:16:-50:50,ramp:8:-128:127";
    QTest::newRow("start") << layout << 0 << hex("000000000080");
    QTest::newRow("a quarter") << layout << 250 << hex("0061A80032BF");
    QTest::newRow("three quarters") << layout << 750 << hex("0124F8FFCE3F");
    QTest::newRow("whole 32 bits as bounds") << "ramp:32:0:4294967295" << 500 << hex("7FFFFFFF");
    QTest::newRow("signed 32 bits") << "sine:32:-2147483648:2147483647" << 750 << hex("80000000");
    QTest::newRow("one value") << "ramp:16:7:7,sine:8:-3:-3" << 300 << hex("0007FD");
    QTest::newRow("unbounded as before") << "ramp:16" << 500 << hex("7FFF");
}

// The bounds as two's complement in the field's bits where they are signed.
void TestMavrosim::boundedFieldsMoveWithinTheirBounds()
{
    QFETCH(QString, layout);
    QFETCH(int, ms);
    QFETCH(QByteArray, frame);
    mavrosim::SensorConfig config;
    std::string message;
    QVERIFY2(mavrosim::parseSensorText("pd-in " + layout.toStdString() + "\npd-period 1000\n",
                                       "test", config, message),
             message.c_str());
    const mavrosim::Sensor sensor(config);
    QCOMPARE(bytesOf(sensor.getProcessDataInput(ms)).toHex(), frame.toHex());
}

void TestMavrosim::helpTellsHowToStartAndConnect()
{
    QProcess program;
    program.start(MAVROSIM_PROGRAM, {"--help"});
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitCode(), 0);
    const QString help = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY(help.contains("mavrosim --link /tmp/mavro0"));
    QVERIFY(help.contains("comm_SetPortDevice(9, \"/tmp/mavro0\", errorText);"));
    QVERIFY(help.contains("/dev/ttyUSB<n>"));
    QVERIFY(help.contains("--network ADDRESS"));
    QVERIFY(help.contains("--line-rate"));
    QVERIFY(help.contains("master-request HEX"));

    program.start(MAVROSIM_PROGRAM, {"--silent", "some"});
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardError().contains("bad value 'some' for --silent"));
}

void TestMavrosim::controlCommandsPlayTheExternalMaster()
{
    SimulatedAdapter adapter(34);
    QVERIFY(adapter.isStarted());
    std::string reply;
    QCOMPARE(mavrosim::runControlCommand(adapter.sim(), "master-request 00 4000 01", reply),
             mavrosim::ControlResult::Done);
    QCOMPARE(QString::fromStdString(reply), QString("request queued"));
    mavrosim::runControlCommand(adapter.sim(), "master-pdout AABB", reply);
    QCOMPARE(QString::fromStdString(reply), QString("output set"));
    mavrosim::runControlCommand(adapter.sim(), "master-request 0G", reply);
    QVERIFY2(reply.rfind("usage: master-request HEX", 0) == 0, reply.c_str());

    // The status says a request waits, and carries the master's output.
    RawTerminal terminal(adapter.devicePath());
    QVERIFY(terminal.isOpen());
    terminal.send(bytesOf(mavrosim::frameTelegram(mavrosim::Channel::Confirmation, 0x31, {})));
    QCOMPARE(terminal.receive(), bytesOf(mavrosim::frameTelegram(mavrosim::Channel::Confirmation,
                                                                 0xB1, {0x50, 0xAA, 0xBB})));
    terminal.send(bytesOf(mavrosim::frameTelegram(mavrosim::Channel::Confirmation, 0x33, {})));
    QCOMPARE(terminal.receive(), bytesOf(mavrosim::frameTelegram(mavrosim::Channel::Confirmation,
                                                                 0xB3, {0x00, 0x40, 0x00, 0x01})));
    terminal.send(
        bytesOf(mavrosim::frameTelegram(mavrosim::Channel::Confirmation, 0x3B, {0x02, 0x12})));
    terminal.receive();
    mavrosim::runControlCommand(adapter.sim(), "device", reply);
    QCOMPARE(QString::fromStdString(reply), QString("pd-in - invalid, entries 0\nresponse 02 12"));
}

void TestMavrosim::networkOptionsAreChecked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("mac") << QStringList{"--mac", "AA:BB:CC"} << "bad value 'AA:BB:CC' for --mac";
    QTest::newRow("answer lengths")
        << QStringList{"--discovery-answer", "30,x"} << "bad value '30,x' for --discovery-answer";
    QTest::newRow("port") << QStringList{"--tcp-port", "70000"}
                          << "bad value '70000' for --tcp-port";
}

void TestMavrosim::networkOptionsAreChecked()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    std::vector<std::string> words{"mavrosim"};
    for (const QString &argument : arguments) {
        words.push_back(argument.toStdString());
    }
    std::vector<char *> argv;
    for (std::string &word : words) {
        argv.push_back(word.data());
    }
    mavrosim::Options options;
    std::string message;
    QCOMPARE(mavrosim::parseArguments(static_cast<int>(argv.size()), argv.data(), options, message),
             mavrosim::ParseResult::Error);
    QCOMPARE(QString::fromStdString(message), error);
}

void TestMavrosim::programRunsUntilTerminatedAndRemovesItsLink()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString link = folder.filePath("adapter");
    const QString trace = folder.filePath("trace.txt");

    const QString sensorFile = folder.filePath("sensor.txt");
    QFile sensor(sensorFile);
    QVERIFY(sensor.open(QIODevice::WriteOnly));
    sensor.write("# a sensor of its own\nisdu 16 0 ro string \"Test vendor\"\n");
    sensor.close();

    QProcess program;
    program.start(MAVROSIM_PROGRAM,
                  {"--link", link, "--trace", trace, "--sensor", sensorFile, "--port-delay", "10"});
    QVERIFY(program.waitForStarted(5000));
    QByteArray output;
    QTRY_VERIFY((output += program.readAllStandardOutput()).contains("mavrosim: linked as"));
    QVERIFY(output.contains("mavrosim: adapter on /dev/pts/"));
    QVERIFY(QFileInfo(link).isSymLink());

    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(comm_SetPortDevice(33, link.toLocal8Bit().constData(), text), int16_t{0});
    const int16_t linkNumber = mst_Connect(33, 33, text);
    QCOMPARE(linkNumber, int16_t{33});
    uint8_t state = 0;
    QCOMPARE(mst_SetOperatingMode(33, 5, 5, &state, text), int16_t{0});
    uint8_t name[64];
    uint16_t isduError = 0;
    QCOMPARE(mst_ReadOD(33, 16, 0, name, sizeof name, &isduError, text), int16_t{11});
    QCOMPARE(QByteArray(reinterpret_cast<char *>(name), 11), QByteArray("Test vendor"));
    QCOMPARE(mst_Disconnect(33, text), int16_t{0});
    comm_SetPortDevice(33, nullptr, text);

    // Stopped by its own process id, never by name.
    program.terminate();
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());

    QFile traceFile(trace);
    QVERIFY(traceFile.open(QIODevice::ReadOnly));
    const QString traced = QString::fromLatin1(traceFile.readAll());
    QVERIFY2(traced.contains(QRegularExpression(
                 "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} > 03 51 12 01$",
                 QRegularExpression::MultilineOption)),
             qPrintable(traced));
    QVERIFY(traced.contains("< 03 79 92 01"));
}

void TestMavrosim::networkProgramOutlivesAClientThatLeavesWhileItWrites()
{
    // Confirmations go out byte by byte, so that the client can leave in the middle of one.
    QProcess program;
    program.start(MAVROSIM_PROGRAM, {"--network", "127.0.0.1", "--tcp-port", "0",
                                     "--discovery-port", "0", "--split", "20"});
    QVERIFY(program.waitForStarted(5000));
    QByteArray output;
    const QRegularExpression started("network adapter on 127\\.0\\.0\\.1:(\\d+)");
    QTRY_VERIFY(
        started.match(QString::fromLatin1(output += program.readAllStandardOutput())).hasMatch());
    const auto port =
        static_cast<uint16_t>(started.match(QString::fromLatin1(output)).captured(1).toUInt());

    auto connectClient = [port] {
        const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        peer.sin_port = htons(port);
        return ::connect(client, reinterpret_cast<sockaddr *>(&peer), sizeof peer) == 0 ? client
                                                                                        : -1;
    };
    const int leaving = connectClient();
    QVERIFY(leaving >= 0);
    // The identification block: 27 bytes, half a second of writing.
    const QByteArray identification = QByteArray::fromHex("03621205");
    QCOMPARE(write(leaving, identification.constData(), 4), ssize_t{4});
    QTest::qWait(50);
    // Gone with a reset, so that the next byte the program writes fails.
    const linger abort{1, 0};
    setsockopt(leaving, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(leaving);
    QTest::qWait(300);
    QCOMPARE(program.state(), QProcess::Running);

    // And it serves the next client.
    const int next = connectClient();
    QVERIFY(next >= 0);
    QCOMPARE(write(next, "\x02\x70\x22", 3), ssize_t{3});
    QByteArray answer;
    QTRY_VERIFY([&] {
        char byte;
        while (recv(next, &byte, 1, MSG_DONTWAIT) == 1) {
            answer += byte;
        }
        return answer.size() >= 4;
    }());
    QCOMPARE(static_cast<uint8_t>(answer.at(2)), uint8_t{0xA2});
    close(next);
    program.terminate();
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(TestMavrosim)
#include "tst_mavrosim.moc"
