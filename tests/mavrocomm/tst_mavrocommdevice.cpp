// The device-side and direct-mode operations through the shared library, against the simulated
// adapter in device mode with an external master played by the test.

#include "simulatedadapter.h"

#include <QtTest>
#include <cstring>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A simulated adapter connected with dev_Connect; disconnected again at the end of the test.
class DeviceAdapter
{
public:
    explicit DeviceAdapter(uint8_t port)
        : adapter(port)
    {
        if (adapter.isStarted()) {
            link = dev_Connect(port, port, text);
        }
        ready = link == port;
        adapter.sim().clearExchanges();
    }
    ~DeviceAdapter()
    {
        if (link >= 0) {
            dev_Disconnect(static_cast<uint16_t>(link), text);
        }
    }

    mavrosim::DeviceSide &device()
    {
        mavrosim::DeviceSide *side = nullptr;
        adapter.sim().withAdapter([&](mavrosim::Adapter &a) { side = &a.getDeviceSide(); });
        return *side;
    }
    // The requests sent since the adapter was connected.
    QList<QByteArray> requests()
    {
        QList<QByteArray> sent;
        for (const mavrosim::Exchange &exchange : adapter.sim().getExchanges()) {
            sent << bytesOf(exchange.request);
        }
        return sent;
    }
    QByteArray payloadOfLast(uint8_t command)
    {
        const QList<QByteArray> sent = requests();
        for (auto it = sent.crbegin(); it != sent.crend(); ++it) {
            if (static_cast<uint8_t>(it->at(2)) == command) {
                return it->mid(3);
            }
        }
        return QByteArray();
    }

    SimulatedAdapter adapter;
    int16_t link = -1;
    bool ready = false;
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
};

// A configuration that every check accepts: 3 bytes in, 2 bytes out, COM2.
DevConfig goodConfig()
{
    DevConfig config;
    std::memset(&config, 0, sizeof config);
    config.minCycleTime = 100;
    config.revisionId = MST_REVISION_ID_1_1;
    config.isduSupported = 1;
    config.odSizePreoperate = 8;
    config.odSizeOperate = 8;
    config.pdInInBytes = 1;
    config.pdInLength = 3;
    config.pdOutInBytes = 0;
    config.pdOutLength = 16;
    config.vendorId = 0x0ABC;
    config.deviceId = 0x123456;
    config.baudrate = MST_BAUDRATE_COM2;
    config.isduResponseMoment = 7;
    return config;
}

} // namespace

Q_DECLARE_METATYPE(DevConfig)

class TestMavrocommDevice : public QObject
{
    Q_OBJECT

private slots:
    void connectSetsDeviceMode();
    void disconnectClosesEvenWhenTheWriteFails();
    void setConfigRefuses_data();
    void setConfigRefuses();
    void setConfigSendsThePage_data();
    void setConfigSendsThePage();
    void getConfigDecodesWhatWasWritten();
    void getConfigRefusesReservedCodes();
    void processDataAndStatus();
    void eventsOfTheDeviceSide();
    void isduEntries();
    void odRequests_data();
    void odRequests();
    void odResponses();
    void directMode();
    void serialNumber();
};

void TestMavrocommDevice::connectSetsDeviceMode()
{
    DeviceAdapter d(61);
    QVERIFY2(d.ready, d.text);
    QCOMPARE(d.adapter.parameter(0x01), hex("02"));
    // Unlike the master, no host link state.
    QCOMPARE(d.adapter.parameter(0x09), hex("00"));
    QCOMPARE(dev_Disconnect(61, d.text), int16_t{0});
    QCOMPARE(d.payloadOfLast(0x11), hex("8300"));
    // The port is closed: the next call finds no handle.
    QCOMPARE(dev_Disconnect(61, d.text), int16_t{-4});
    d.link = -1;
}

void TestMavrocommDevice::disconnectClosesEvenWhenTheWriteFails()
{
    DeviceAdapter d(62);
    QVERIFY2(d.ready, d.text);
    d.adapter.setFaults([](mavrosim::Faults &faults) {
        faults.errorChannel = mavrosim::Faults::always;
        faults.errorChannelCode = 0x0004;
        faults.onlyCommand = 0x11;
    });
    QCOMPARE(dev_Disconnect(62, d.text), int16_t{-6});
    QCOMPARE(QString(d.text), QString("MVI communication error code ('0x0004')."));
    uint8_t status = 0;
    uint8_t data[32];
    QCOMPARE(dev_GetStatus(62, &status, data, sizeof data, d.text), int16_t{-4});
    QVERIFY2(QString(d.text).startsWith("Invalid com port"), d.text);
    d.link = -1;
}

void TestMavrocommDevice::setConfigRefuses_data()
{
    QTest::addColumn<DevConfig>("config");
    QTest::addColumn<QString>("message");
    DevConfig c = goodConfig();
    c.pdInLength = 2;
    QTest::newRow("2 bytes in")
        << c << "Process data In length in bytes can not be less than 3 bytes (but it is 2)";
    c = goodConfig();
    c.pdInLength = 33;
    QTest::newRow("33 bytes in") << c
                                 << "Process data In length in bytes can not be more than 32 bytes";
    c = goodConfig();
    c.pdInInBytes = 0;
    c.pdInLength = 17;
    QTest::newRow("17 bits in") << c
                                << "Process data In length in bits can not be more than 16 bits";
    c = goodConfig();
    c.pdOutInBytes = 1;
    c.pdOutLength = 2;
    QTest::newRow("2 bytes out") << c
                                 << "Process data Out length in bytes can not be less than 3 bytes";
    c = goodConfig();
    c.pdOutLength = 17;
    QTest::newRow("17 bits out") << c
                                 << "Process data Out length in bits can not be more than 16 bits";
    c = goodConfig();
    c.odSizeOperate = 4;
    QTest::newRow("operate size 4") << c << "On-request data size can be only 1, 2, 8, 32";
    c = goodConfig();
    c.odSizePreoperate = 16;
    QTest::newRow("preoperate size 16") << c << "On-request data size can be only 1, 2, 8, 32";
    c = goodConfig();
    c.revisionId = MST_REVISION_ID_1_0;
    c.pdInLength = 0;
    c.pdOutLength = 0;
    QTest::newRow("revision 1.0, operate size 8")
        << c << "OD size in operate can be only 1 or 2 for revision 1.0";
    c = goodConfig();
    c.minCycleTime = 3;
    QTest::newRow("cycle time 3") << c << "Min cycle time can not be less than 0.4 ms";
    c = goodConfig();
    c.minCycleTime = 1329;
    QTest::newRow("cycle time 1329") << c << "Min cycle time can not be greater than 132.8 ms";
    // COM1, 16 bits each way, operate size 1: (2 + 2 + 1 + 4) octets of 2.9 ms.
    c = goodConfig();
    c.pdInInBytes = 0;
    c.pdInLength = 16;
    c.odSizeOperate = 1;
    c.baudrate = MST_BAUDRATE_COM1;
    c.minCycleTime = 260;
    QTest::newRow("COM1, 26.0 ms")
        << c
        << "Min cycle time is too short for selected configuration, it should be greater than "
           "26.1 ms";
    c = goodConfig();
    c.baudrate = static_cast<MstBaudrate>(3);
    QTest::newRow("baud rate 3") << c << "Baud rate 3 is out of range [0..2]";
    c = goodConfig();
    c.deviceId = 0x1000000;
    QTest::newRow("device id") << c << "Device id is greater than its maximum 16777215";
}

void TestMavrocommDevice::setConfigRefuses()
{
    QFETCH(DevConfig, config);
    QFETCH(QString, message);
    DeviceAdapter d(63);
    QVERIFY2(d.ready, d.text);
    QCOMPARE(dev_SetConfig(63, &config, d.text), int16_t{-4});
    QCOMPARE(QString(d.text), message);
    QVERIFY(d.requests().isEmpty());
}

void TestMavrocommDevice::setConfigSendsThePage_data()
{
    QTest::addColumn<DevConfig>("config");
    QTest::addColumn<QByteArray>("page");
    // Cycle time, M-sequence capability, revision, PD in, PD out, vendor, device, function.
    const DevConfig good = goodConfig();
    QTest::newRow("3 bytes in, 16 bits out, size 8")
        << good << hex("49 2D 11 82 10 0ABC 123456 0000");
    auto withCycle = [&good](uint16_t t) {
        // At COM3 no configuration needs more than the minimum.
        DevConfig c = good;
        c.minCycleTime = t;
        c.baudrate = MST_BAUDRATE_COM3;
        return c;
    };
    QTest::newRow("cycle 4") << withCycle(4) << hex("04 2D 11 82 10 0ABC 123456 0000");
    QTest::newRow("cycle 63") << withCycle(63) << hex("3F 2D 11 82 10 0ABC 123456 0000");
    QTest::newRow("cycle 65 rounds up") << withCycle(65) << hex("41 2D 11 82 10 0ABC 123456 0000");
    QTest::newRow("cycle 316") << withCycle(316) << hex("7F 2D 11 82 10 0ABC 123456 0000");
    QTest::newRow("cycle 317 is 32 ms") << withCycle(317) << hex("80 2D 11 82 10 0ABC 123456 0000");
    QTest::newRow("cycle 1328") << withCycle(1328) << hex("BF 2D 11 82 10 0ABC 123456 0000");
    DevConfig c = good;
    c.pdInInBytes = 0;
    c.pdInLength = 16;
    c.odSizeOperate = 1;
    c.odSizePreoperate = 1;
    c.isduSupported = 0;
    c.baudrate = MST_BAUDRATE_COM1;
    c.minCycleTime = 261;
    QTest::newRow("COM1, 26.1 ms") << c << hex("72 00 11 10 10 0ABC 123456 0000");
    c = good;
    c.revisionId = MST_REVISION_ID_1_0;
    c.pdInLength = 0;
    c.pdOutLength = 0;
    c.odSizeOperate = 2;
    c.odSizePreoperate = 32;
    QTest::newRow("revision 1.0 without process data")
        << c << hex("49 33 10 00 00 0ABC 123456 0000");
}

void TestMavrocommDevice::setConfigSendsThePage()
{
    QFETCH(DevConfig, config);
    QFETCH(QByteArray, page);
    DeviceAdapter d(64);
    QVERIFY2(d.ready, d.text);
    QCOMPARE(dev_SetConfig(64, &config, d.text), int16_t{0});
    QCOMPARE(d.adapter.parameter(0x81), page);
    QCOMPARE(d.adapter.parameter(0x82), QByteArray(1, static_cast<char>(config.baudrate)));
    QCOMPARE(d.adapter.parameter(0x83),
             QByteArray(1, static_cast<char>(config.isduResponseMoment)));
    QCOMPARE(d.requests().size(), 3);
}

void TestMavrocommDevice::getConfigDecodesWhatWasWritten()
{
    DeviceAdapter d(65);
    QVERIFY2(d.ready, d.text);
    DevConfig written = goodConfig();
    written.pdOutInBytes = 1;
    written.pdOutLength = 32;
    written.odSizeOperate = 32;
    written.odSizePreoperate = 2;
    written.minCycleTime = 400;
    // A direction without data loses its byte flag.
    DevConfig empty = goodConfig();
    empty.pdOutInBytes = 1;
    empty.pdOutLength = 0;
    QCOMPARE(dev_SetConfig(65, &empty, d.text), int16_t{0});
    QCOMPARE(empty.pdOutInBytes, uint8_t{0});

    QCOMPARE(dev_SetConfig(65, &written, d.text), int16_t{0});
    DevConfig read;
    std::memset(&read, 0x5A, sizeof read);
    QCOMPARE(dev_GetConfig(65, &read, d.text), int16_t{0});
    QCOMPARE(read.stackVersion, uint16_t{0x0110});
    QCOMPARE(read.masterCycleTime, uint16_t{96});
    QCOMPARE(read.minCycleTime, uint16_t{400});
    QCOMPARE(read.revisionId, MST_REVISION_ID_1_1);
    QCOMPARE(read.isduSupported, uint8_t{1});
    QCOMPARE(read.odSizePreoperate, uint8_t{2});
    QCOMPARE(read.odSizeOperate, uint8_t{32});
    QCOMPARE(read.pdInInBytes, uint8_t{1});
    QCOMPARE(read.pdInLength, uint8_t{3});
    QCOMPARE(read.pdOutInBytes, uint8_t{1});
    QCOMPARE(read.pdOutLength, uint8_t{32});
    QCOMPARE(read.vendorId, uint16_t{0x0ABC});
    QCOMPARE(read.deviceId, uint32_t{0x123456});
    QCOMPARE(read.baudrate, MST_BAUDRATE_COM2);
    QCOMPARE(read.isduResponseMoment, uint32_t{7});

    // Operate code 0 with a direction in bits reads back as two octets.
    DevConfig bits = goodConfig();
    bits.pdInInBytes = 0;
    bits.pdInLength = 8;
    bits.odSizeOperate = 1;
    QCOMPARE(dev_SetConfig(65, &bits, d.text), int16_t{0});
    QCOMPARE(dev_GetConfig(65, &read, d.text), int16_t{0});
    QCOMPARE(read.pdInInBytes, uint8_t{0});
    QCOMPARE(read.pdInLength, uint8_t{8});
    QCOMPARE(read.pdOutLength, uint8_t{16});
    QCOMPARE(read.odSizeOperate, uint8_t{2});
}

void TestMavrocommDevice::getConfigRefusesReservedCodes()
{
    DeviceAdapter d(66);
    QVERIFY2(d.ready, d.text);
    DevConfig read;
    d.adapter.sim().withAdapter([](mavrosim::Adapter &a) { a.setParameterValue(0x86, {0xC5}); });
    QCOMPARE(dev_GetConfig(66, &read, d.text), int16_t{-4});
    QCOMPARE(QString(d.text), QString("The cycle time base is reserved 3"));
    d.adapter.sim().withAdapter([](mavrosim::Adapter &a) {
        a.setParameterValue(0x86, {0x10});
        a.setParameterValue(0x81, mavrosim::Bytes{0x20, 0x04, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    });
    QCOMPARE(dev_GetConfig(66, &read, d.text), int16_t{-6});
    QCOMPARE(QString(d.text), QString("Wrong operate m-sequence capability 2"));
    QCOMPARE(read.masterCycleTime, uint16_t{16});
    d.adapter.sim().withAdapter(
        [](mavrosim::Adapter &a) { a.setParameterValue(0x81, mavrosim::Bytes(11, 0)); });
    QCOMPARE(dev_GetConfig(66, &read, d.text), int16_t{-6});
    QCOMPARE(QString(d.text),
             QString("Wrong data length read from mavroInterface of generic "
                     "device direct page mavroParamter - 11 bytes (should be 12)."));
}

void TestMavrocommDevice::processDataAndStatus()
{
    DeviceAdapter d(67);
    QVERIFY2(d.ready, d.text);
    const uint8_t input[3] = {0x01, 0x02, 0x03};
    QCOMPARE(dev_SetPDIn(67, input, sizeof input, 1, d.text), int16_t{0});
    QCOMPARE(d.payloadOfLast(0x32), hex("00010203"));
    d.adapter.sim().withAdapter([](mavrosim::Adapter &a) {
        QVERIFY(a.getDeviceSide().isProcessDataInputValid());
        a.getDeviceSide().setMasterOutput({0xAA, 0xBB});
    });
    QCOMPARE(dev_SetPDIn(67, input, 2, 0, d.text), int16_t{0});
    QCOMPARE(d.payloadOfLast(0x32), hex("010102"));
    uint8_t tooLong[33] = {};
    QCOMPARE(dev_SetPDIn(67, tooLong, sizeof tooLong, 1, d.text), int16_t{-4});
    QCOMPARE(
        QString(d.text),
        QString("Process data input length is too large (33, but must be not greater than 32)."));

    uint8_t status = 0;
    uint8_t output[32];
    QCOMPARE(dev_GetStatus(67, &status, output, sizeof output, d.text), int16_t{2});
    QCOMPARE(status & DEV_STATUS_PD_IN_INVALID, DEV_STATUS_PD_IN_INVALID);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(output), 2), hex("AABB"));
    status = 0;
    QCOMPARE(dev_GetStatus(67, &status, output, 1, d.text), int16_t{-3});
    QCOMPARE(QString(d.text),
             QString("Too small PD output buffer depth ('1', but '2' is needed)."));
    QCOMPARE(status & DEV_STATUS_PD_IN_INVALID, DEV_STATUS_PD_IN_INVALID);
}

void TestMavrocommDevice::eventsOfTheDeviceSide()
{
    DeviceAdapter d(68);
    QVERIFY2(d.ready, d.text);
    QCOMPARE(dev_SendEvent(68, 0xE4, 0x8C10, d.text), int16_t{0});
    // The event, then one status read.
    QCOMPARE(d.requests().size(), 2);
    QCOMPARE(d.payloadOfLast(0x34), hex("E48C10"));
}

void TestMavrocommDevice::isduEntries()
{
    DeviceAdapter d(69);
    QVERIFY2(d.ready, d.text);
    const uint8_t value[2] = {0x12, 0x34};
    const QString reserved = "ISDU Indices 0, 1, 2, 3 and 0x0C are reserved for direct page, "
                             "system command, data storage and device access lock";
    QCOMPARE(dev_AddISDU(69, 0x07, 12, 0, value, sizeof value, d.text), int16_t{-4});
    QCOMPARE(QString(d.text), reserved);
    QCOMPARE(dev_AddISDU(69, 0x07, 3, 0, value, sizeof value, d.text), int16_t{-4});
    uint8_t tooLong[233] = {};
    QCOMPARE(dev_AddISDU(69, 0x07, 13, 0, tooLong, sizeof tooLong, d.text), int16_t{-4});
    QCOMPARE(QString(d.text),
             QString("ISDU length is too large (233, but must be not greater than 232)."));
    QVERIFY(d.requests().isEmpty());

    QCOMPARE(dev_AddISDU(69, 0x07, 13, 2, value, sizeof value, d.text), int16_t{0});
    // Index high byte first here, flags 0x40 | (access & 6), count, data.
    QCOMPARE(d.payloadOfLast(0x35), hex("000D 02 00 46 02 1234"));
    uint8_t read[8];
    QCOMPARE(dev_GetISDUValue(69, 13, 2, read, sizeof read, d.text), int16_t{2});
    // ... and low byte first for reading and setting a value.
    QCOMPARE(d.payloadOfLast(0x38), hex("0D00 02"));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(read), 2), hex("1234"));
    const uint8_t changed[3] = {0xAB, 0xCD, 0xEF};
    QCOMPARE(dev_SetISDUValue(69, 13, 2, changed, sizeof changed, d.text), int16_t{0});
    QCOMPARE(d.payloadOfLast(0x39), hex("0D00 02 ABCDEF"));
    QCOMPARE(dev_GetISDUValue(69, 13, 2, read, 2, d.text), int16_t{-3});
    QCOMPARE(dev_GetISDUValue(69, 13, 2, read, sizeof read, d.text), int16_t{3});
    QCOMPARE(dev_SetISDUValue(69, 13, 2, tooLong, sizeof tooLong, d.text), int16_t{-4});

    QCOMPARE(dev_RemoveAllISDU(69, d.text), int16_t{0});
    QCOMPARE(dev_GetISDUValue(69, 13, 2, read, sizeof read, d.text), int16_t{-6});
    QCOMPARE(QString(d.text), QString("MVI communication error code ('0x0009')."));
}

void TestMavrocommDevice::odRequests_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("subindex");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QTest::newRow("kind 0") << hex("00 4000 01") << 8 << 0 << 0 << 0x40 << 1 << 0 << QByteArray()
                            << QString();
    QTest::newRow("kind 2 with data")
        << hex("02 4100 00 AABB") << 8 << 2 << 2 << 0x41 << 0 << 0 << hex("AABB") << QString();
    QTest::newRow("kind 1") << hex("01 3412 07 1234 CC") << 8 << 1 << 1 << 0x1234 << 7 << 0x1234
                            << hex("CC") << QString();
    QTest::newRow("kind 3") << hex("03 4200 00 8011") << 8 << 0 << 3 << 0x42 << 0 << 0x8011
                            << QByteArray() << QString();
    QTest::newRow("3 bytes") << hex("00 4000") << 8 << -6 << -1 << -1 << -1 << -1 << QByteArray()
                             << "Wrong OD request length ('3' bytes, at least '4' are needed).";
    QTest::newRow("kind 1, 5 bytes")
        << hex("01 4000 00 12") << 8 << -6 << -1 << -1 << -1 << -1 << QByteArray()
        << "Wrong OD request length ('5' bytes, at least '6' are needed).";
    QTest::newRow("data too long")
        << hex("02 4100 00 AABB") << 1 << -4 << 2 << 0x41 << 0 << 0 << QByteArray()
        << "Buffer size is too small (1) for received ISDU (2).";
}

void TestMavrocommDevice::odRequests()
{
    QFETCH(QByteArray, record);
    QFETCH(int, capacity);
    QFETCH(int, result);
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, subindex);
    QFETCH(int, extra);
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    DeviceAdapter d(70);
    QVERIFY2(d.ready, d.text);
    d.adapter.sim().withAdapter([&](mavrosim::Adapter &a) {
        a.getDeviceSide().queueMasterRequest(mavrosim::Bytes(record.begin(), record.end()));
    });
    uint8_t gotKind = 0xFF;
    uint16_t gotIndex = 0xFFFF;
    uint8_t gotSubindex = 0xFF;
    uint16_t gotExtra = 0xFFFF;
    uint8_t buffer[16];
    QCOMPARE(dev_GetODRequest(70, &gotKind, &gotIndex, &gotSubindex, buffer,
                              static_cast<uint16_t>(capacity), &gotExtra, d.text),
             int16_t(result));
    if (result < 0) {
        QCOMPARE(QString(d.text), message);
    } else {
        QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), result), data);
    }
    // A record too short to read leaves every output as it was.
    QCOMPARE(int(kind < 0 ? int8_t(gotKind) : gotKind), kind);
    QCOMPARE(int(index < 0 ? int16_t(gotIndex) : gotIndex), index);
    QCOMPARE(int(subindex < 0 ? int8_t(gotSubindex) : gotSubindex), subindex);
    QCOMPARE(int(extra < 0 ? int16_t(gotExtra) : gotExtra), extra);
}

void TestMavrocommDevice::odResponses()
{
    DeviceAdapter d(71);
    QVERIFY2(d.ready, d.text);
    const uint8_t data[3] = {0x01, 0x02, 0x03};
    QCOMPARE(dev_ODResponse(71, 2, data, sizeof data, 0x5555, d.text), int16_t{0});
    QCOMPARE(d.payloadOfLast(0x3B), hex("02 010203"));
    // Kinds 1 and 3 carry their value instead of data.
    QCOMPARE(dev_ODResponse(71, 1, data, sizeof data, 0x8011, d.text), int16_t{0});
    QCOMPARE(d.payloadOfLast(0x3B), hex("01 8011"));
    QCOMPARE(dev_ODResponse(71, 3, nullptr, 0, 0x1234, d.text), int16_t{0});
    QCOMPARE(d.payloadOfLast(0x3B), hex("03 1234"));
    uint8_t tooLong[233] = {};
    QCOMPARE(dev_ODResponse(71, 2, tooLong, sizeof tooLong, 0, d.text), int16_t{-4});
    QCOMPARE(QString(d.text),
             QString("ISDU response data size of 233 bytes is too large, maximum is 232 bytes."));
    QCOMPARE(d.requests().size(), 3);
}

void TestMavrocommDevice::directMode()
{
    DeviceAdapter d(72);
    QVERIFY2(d.ready, d.text);
    QCOMPARE(dm_Start(72, 3, d.text), int16_t{-4});
    QCOMPARE(QString(d.text),
             QString("MVI wrong direct mode speed parameter ('3', more than maximal '2')."));
    QCOMPARE(dm_Start(72, 1, d.text), int16_t{0});
    QCOMPARE(d.adapter.parameter(0x06), hex("01"));
    QCOMPARE(d.adapter.parameter(0x01), hex("FD"));

    uint8_t sent[40];
    for (uint8_t i = 0; i < sizeof sent; ++i) {
        sent[i] = i;
    }
    uint8_t received[32];
    QCOMPARE(dm_SendRecv(72, sent, sizeof sent, received, sizeof received, d.text), int16_t{-3});
    QCOMPARE(QString(d.text),
             QString("Too small receive buffer depth ('32', but '40' is needed)."));
    // All 40 bytes were consumed: the next answer is the next frame's.
    QCOMPARE(dm_SendRecv(72, sent + 7, 3, received, sizeof received, d.text), int16_t{3});
    QCOMPARE(QByteArray(reinterpret_cast<char *>(received), 3), hex("070809"));

    QCOMPARE(dm_Stop(72, d.text), int16_t{0});
    // Telegrams again, in device mode as before.
    uint8_t status = 0;
    uint8_t output[32];
    QTRY_COMPARE(d.adapter.parameter(0x01), hex("02"));
    QVERIFY2(dev_GetStatus(72, &status, output, sizeof output, d.text) >= 0, d.text);
}

void TestMavrocommDevice::serialNumber()
{
    mavrosim::Options options = quickOptions();
    options.adapter.serialNumber = 0x0102030405060708ull;
    SimulatedAdapter adapter(73, options);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(dev_Connect(73, 73, text), int16_t{73});
    uint64_t serial = 0;
    QCOMPARE(comm_ReadSerialNumber(73, &serial, text), int16_t{0});
    QCOMPARE(serial, uint64_t{0x0102030405060708ull});
    adapter.setFaults([](mavrosim::Faults &faults) {
        faults.cutPayload = mavrosim::Faults::always;
        faults.cutPayloadTo = 23;
    });
    QCOMPARE(comm_ReadSerialNumber(73, &serial, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Wrong data length read from mavroInterface of identification "
                                    "mavroParamter - 23 bytes (should be 24)."));
    adapter.setFaults([](mavrosim::Faults &faults) { faults = mavrosim::Faults(); });
    QCOMPARE(dev_Disconnect(73, text), int16_t{0});
}

QTEST_GUILESS_MAIN(TestMavrocommDevice)
#include "tst_mavrocommdevice.moc"
