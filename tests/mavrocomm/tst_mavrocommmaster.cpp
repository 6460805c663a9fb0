// The exported master operations through the shared library, against the simulated adapter.

#include "simulatedadapter.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestMavrocommMaster : public QObject
{
    Q_OBJECT

private slots:
    void versionIsTwoZero();
    void connectAndDisconnect();
    void connectAfterFailedInterfaceModeWrite();
    void connectFindsNothing();
    void operationsOnLinksThatAreNotOpen();
    void gadgetIdAndPowerControl();
    void configRoundTrip();
    void configReadChecksWidths_data();
    void configReadChecksWidths();
    void configWriteChecksLimits_data();
    void configWriteChecksLimits();
    void configWriteNamesTheFailedWrite();
    void operatingModeWithoutWaiting();
    void operatingModeZeroPausesAfterTheMatch();
    void withoutSensorThePortNeverOperates();
    void statusCarriesProcessData();
    void boundedProcessDataStaysWithinItsBounds();
    void statusWithTooSmallBufferKeepsTheStatusByte();
    void readObjectData_data();
    void readObjectData();
    void readIntoTooSmallBuffer();
    void writeObjectData_data();
    void writeObjectData();
    void startWriteLengthLimit();
    void readEventFetchesTheQueuedEvent();
    void shortConfirmationsFail_data();
    void shortConfirmationsFail();
    void processDataOutput();
    void processDataValidity();
    void resetAndReboot();
};

void TestMavrocommMaster::versionIsTwoZero()
{
    uint16_t major = 0;
    uint16_t minor = 9;
    QCOMPARE(mst_GetVersion(&major, &minor), int16_t{0});
    QCOMPARE(major, uint16_t{2});
    QCOMPARE(minor, uint16_t{0});
}

void TestMavrocommMaster::connectAndDisconnect()
{
    SimulatedAdapter adapter(40);
    QVERIFY(adapter.isStarted());
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(mst_Connect(40, 40, text), int16_t{40});
    QCOMPARE(adapter.parameter(0x09), hex("05"));
    QCOMPARE(adapter.parameter(0x01), hex("01"));
    uint8_t state = 0;
    QCOMPARE(mst_SetOperatingMode(40, 5, 5, &state, text), int16_t{0});
    QCOMPARE(state, uint8_t{5});

    QCOMPARE(mst_Disconnect(40, text), int16_t{0});
    QCOMPARE(adapter.parameter(0x09), hex("00"));
    int mode = -1;
    adapter.sim().withAdapter([&](mavrosim::Adapter &a) { mode = a.getOperatingMode(); });
    QCOMPARE(mode, 0);
    // The link is closed: nothing more goes out on it.
    QCOMPARE(mst_Disconnect(40, text), int16_t{-4});
    QCOMPARE(QString(text), QString("Invalid com port ('%1') handle.").arg(adapter.devicePath()));
}

void TestMavrocommMaster::connectAfterFailedInterfaceModeWrite()
{
    SimulatedAdapter adapter(41);
    QVERIFY(adapter.isStarted());
    adapter.setFaults([](mavrosim::Faults &faults) {
        faults.errorChannel = 1;
        faults.errorChannelCode = 0x0005;
        faults.onlyCommand = 0x11;
        faults.onlyParameter = 0x01;
    });
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(mst_Connect(41, 41, text), int16_t{-6});
    QCOMPARE(QString(text), QString("MVI communication error code ('0x0005')."));
    // The port stayed open; the next search cannot open it and frees the stale handle.
    QCOMPARE(mst_Connect(41, 41, text), int16_t{-2});
    QCOMPARE(QString(text), QString("MVI hasn't been found inside [COM41..COM41]."));
    QCOMPARE(mst_Connect(41, 41, text), int16_t{41});
    QCOMPARE(mst_Disconnect(41, text), int16_t{0});
}

void TestMavrocommMaster::connectFindsNothing()
{
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    QCOMPARE(mst_Connect(50, 49, text), int16_t{-2});
    QCOMPARE(QString(text), QString("MVI hasn't been found inside [COM50..COM49]."));
    // Port numbers from 128 on are no COM ports: the search skips them.
    QCOMPARE(mst_Connect(200, 255, text), int16_t{-2});
}

void TestMavrocommMaster::operationsOnLinksThatAreNotOpen()
{
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    uint8_t status = 0;
    uint8_t data[32];
    QCOMPARE(mst_GetStatus(42, &status, data, sizeof data, text), int16_t{-4});
    QCOMPARE(QString(text), QString("Invalid com port ('/dev/ttyUSB42') handle."));
    QCOMPARE(mst_GetStatus(128, &status, data, sizeof data, text), int16_t{-1});
    QCOMPARE(QString(text), QString("Can not perform any network operation without enet_Startup"));
}

void TestMavrocommMaster::gadgetIdAndPowerControl()
{
    mavrosim::Options options = quickOptions();
    options.adapter.gadgetId = 0x2A;
    ConnectedAdapter c(43, false, options);
    QVERIFY2(c.ready, c.text);
    uint8_t gadget = 0;
    QCOMPARE(mst_GetGadgetID(43, &gadget, c.text), int16_t{0});
    QCOMPARE(gadget, uint8_t{0x2A});
    QCOMPARE(mst_PowerControl(43, 0x03, c.text), int16_t{0});
    int power = 0;
    c.adapter.sim().withAdapter([&](mavrosim::Adapter &a) { power = a.getPowerValue(); });
    QCOMPARE(power, 3);
}

void TestMavrocommMaster::configRoundTrip()
{
    ConnectedAdapter c(44, false);
    QVERIFY2(c.ready, c.text);
    MstConfig written{};
    written.cycleTimeOperate = 1328;
    written.restOfCycleTimeOperate = 10;
    written.revisionId = MST_REVISION_ID_1_0;
    written.inspectionLevel = MST_INSPECTION_IDENTICAL;
    written.vendorId = 0x0123;
    written.deviceId = 0x123456;
    written.functionId = 0xBEEF;
    std::strcpy(written.serialNumber, "ABCDEFGHIJKLMNOP");
    written.serialNumberLength = 16;
    written.dsActivationState = static_cast<MstDsActivationState>(2);
    written.dsUploadEnable = true;
    written.dsDownloadEnable = false;
    QCOMPARE(mst_SetConfig(44, &written, c.text), int16_t{0});
    // High byte first, the device id in three bytes, the flags as 0xFF or 0.
    QCOMPARE(c.adapter.parameter(0x16), hex("0530"));
    QCOMPARE(c.adapter.parameter(0x1B), hex("123456"));
    QCOMPARE(c.adapter.parameter(0x1D), QByteArray("\x10"
                                                   "ABCDEFGHIJKLMNOP"));
    QCOMPARE(c.adapter.parameter(0x3E), hex("FF"));
    QCOMPARE(c.adapter.parameter(0x3D), hex("00"));

    MstConfig read;
    std::memset(&read, 0x55, sizeof read);
    QCOMPARE(mst_GetConfig(44, &read, c.text), int16_t{0});
    QCOMPARE(read.stackVersion, uint16_t{0x0201});
    QCOMPARE(read.cycleTimeOperate, uint16_t{1328});
    QCOMPARE(read.restOfCycleTimeOperate, uint16_t{10});
    QCOMPARE(read.revisionId, MST_REVISION_ID_1_0);
    QCOMPARE(read.inspectionLevel, MST_INSPECTION_IDENTICAL);
    QCOMPARE(read.vendorId, uint16_t{0x0123});
    QCOMPARE(read.deviceId, uint32_t{0x123456});
    QCOMPARE(read.functionId, uint16_t{0xBEEF});
    QCOMPARE(QByteArray(read.serialNumber), QByteArray("ABCDEFGHIJKLMNOP"));
    QCOMPARE(read.serialNumberLength, uint8_t{16});
    QCOMPARE(read.realBaudrate, MST_BAUDRATE_COM3);
    QCOMPARE(static_cast<int>(read.dsActivationState), 2);
    QCOMPARE(read.dsUploadEnable, true);
    QCOMPARE(read.dsDownloadEnable, false);
}

void TestMavrocommMaster::configReadChecksWidths_data()
{
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("stack version too long")
        << 0x10 << hex("010203")
        << "Wrong data length read from mavroInterface of master mavroStack version mavroParamter "
           "- 3 bytes (should be 2).";
    QTest::newRow("device id too short")
        << 0x1B << hex("1234")
        << "Wrong data length read from mavroInterface of config device ID mavroParamter - 2 bytes "
           "(should be 3).";
    QTest::newRow("download flag empty")
        << 0x3D << QByteArray()
        << "Wrong data length read from mavroInterface of DS download enable flag mavroParamter - "
           "0 bytes (should be 1).";
    QTest::newRow("serial number too long")
        << 0x1D << hex("11") << "Config device serial number length is greater than its maximum 16";
}

void TestMavrocommMaster::configReadChecksWidths()
{
    QFETCH(int, parameter);
    QFETCH(QByteArray, value);
    QFETCH(QString, message);
    ConnectedAdapter c(45, false);
    QVERIFY2(c.ready, c.text);
    c.adapter.sim().withAdapter([&](mavrosim::Adapter &a) {
        a.setParameterValue(static_cast<uint8_t>(parameter),
                            mavrosim::Bytes(value.begin(), value.end()));
    });
    MstConfig config{};
    QCOMPARE(mst_GetConfig(45, &config, c.text), int16_t{-6});
    QCOMPARE(QString(c.text), message);
    // Fields before the failure keep what was read.
    if (parameter != 0x10) {
        QCOMPARE(config.stackVersion, uint16_t{0x0201});
    }
}

void TestMavrocommMaster::configWriteChecksLimits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("writes");
    QTest::newRow("cycle time") << "cycle"
                                << "Config cycle time operate is greater than its maximum 1328"
                                << 0;
    QTest::newRow("rest of cycle time")
        << "rest"
        << "Config rest of cycle time operate is greater than its maximum 1328" << 1;
    QTest::newRow("device id") << "device"
                               << "Device id is greater than its maximum 16777215" << 5;
    QTest::newRow("serial number")
        << "serial"
        << "Config device serial number length is greater than its maximum 16" << 7;
}

void TestMavrocommMaster::configWriteChecksLimits()
{
    QFETCH(QString, field);
    QFETCH(QString, message);
    QFETCH(int, writes);
    ConnectedAdapter c(46, false);
    QVERIFY2(c.ready, c.text);
    MstConfig config{};
    config.cycleTimeOperate = field == "cycle" ? 1329 : 100;
    config.restOfCycleTimeOperate = field == "rest" ? 1329 : 0;
    config.deviceId = field == "device" ? 0x1000000 : 1;
    config.serialNumberLength = field == "serial" ? 17 : 0;
    c.adapter.sim().clearExchanges();
    QCOMPARE(mst_SetConfig(46, &config, c.text), int16_t{-6});
    QCOMPARE(QString(c.text), message);
    // The writes before the refused value went out, nothing after it.
    QCOMPARE(static_cast<int>(c.adapter.sim().getExchanges().size()), writes);
}

void TestMavrocommMaster::configWriteNamesTheFailedWrite()
{
    ConnectedAdapter c(47, false);
    QVERIFY2(c.ready, c.text);
    c.adapter.setFaults([](mavrosim::Faults &faults) {
        faults.errorChannel = mavrosim::Faults::always;
        faults.errorChannelCode = 0x0004;
        faults.onlyCommand = 0x11;
        faults.onlyParameter = 0x1A;
    });
    MstConfig config{};
    config.cycleTimeOperate = 77;
    config.vendorId = 0x0777;
    QCOMPARE(mst_SetConfig(47, &config, c.text), int16_t{-6});
    QCOMPARE(QString(c.text),
             QString("Config device vendor ID: MVI communication error code ('0x0004'). "));
    QCOMPARE(c.adapter.parameter(0x16), hex("004D"));
    QCOMPARE(c.adapter.parameter(0x1A), hex("0000"));
}

void TestMavrocommMaster::operatingModeWithoutWaiting()
{
    mavrosim::Options options = quickOptions();
    options.adapter.portDelayMs = 300;
    ConnectedAdapter c(48, false, options);
    QVERIFY2(c.ready, c.text);
    c.adapter.sim().clearExchanges();
    QCOMPARE(mst_SetOperatingMode(48, 5, 5, nullptr, c.text), int16_t{0});
    // One status read and the mode command, no poll.
    const auto exchanges = c.adapter.sim().getExchanges();
    QCOMPARE(static_cast<int>(exchanges.size()), 2);
    QCOMPARE(bytesOf(exchanges[0].request), hex("027022"));
    QCOMPARE(exchanges[1].request[2], uint8_t{0x21});
    QCOMPARE(exchanges[1].request[3], uint8_t{5});
}

void TestMavrocommMaster::operatingModeZeroPausesAfterTheMatch()
{
    ConnectedAdapter c(49, true);
    QVERIFY2(c.ready, c.text);
    uint8_t state = 9;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(mst_SetOperatingMode(49, 0, 0, &state, c.text), int16_t{0});
    QVERIFY(clock.elapsed() >= 500);
    QCOMPARE(state, uint8_t{0});
}

void TestMavrocommMaster::withoutSensorThePortNeverOperates()
{
    mavrosim::Options options = quickOptions();
    options.hasSensor = false;
    ConnectedAdapter c(61, false, options);
    QVERIFY2(c.ready, c.text);
    QCOMPARE(mst_SetOperatingMode(61, 5, 5, nullptr, c.text), int16_t{0});
    QTest::qWait(3 * options.adapter.portDelayMs);
    uint8_t status = 0;
    uint8_t data[32];
    QCOMPARE(mst_GetStatus(61, &status, data, sizeof data, c.text), int16_t{0});
    QCOMPARE(status & MST_STATUS_PORT_STATE_MASK, 0u);
    QCOMPARE(status & MST_STATUS_PD_IN_INVALID, MST_STATUS_PD_IN_INVALID);
    uint16_t isduError = 0;
    QCOMPARE(mst_ReadOD(61, 16, 0, data, sizeof data, &isduError, c.text), int16_t{-5});
    QCOMPARE(isduError, uint16_t{0x1000});
}

void TestMavrocommMaster::statusCarriesProcessData()
{
    mavrosim::Options options = quickOptions();
    std::string error;
    QVERIFY(mavrosim::parseSensorText("pd-in const:16=0xABCD,const:8=0x42\n", "test",
                                      options.sensor, error));
    ConnectedAdapter c(51, true, options);
    QVERIFY2(c.ready, c.text);
    uint8_t status = 0;
    uint8_t data[32] = {};
    QCOMPARE(mst_GetStatus(51, &status, data, sizeof data, c.text), int16_t{3});
    QCOMPARE(QByteArray(reinterpret_cast<char *>(data), 3), hex("ABCD42"));
    QCOMPARE(status & MST_STATUS_PORT_STATE_MASK, 5u);
    QCOMPARE(status & MST_STATUS_PD_IN_INVALID, 0u);
    QCOMPARE(status & MST_STATUS_EVENT_PENDING, 0u);
    c.adapter.sim().injectEvent(0xE4, 0x8C10);
    QCOMPARE(mst_GetStatus(51, &status, data, sizeof data, c.text), int16_t{3});
    QCOMPARE(status & MST_STATUS_EVENT_PENDING, MST_STATUS_EVENT_PENDING);
}

// Over the line as over the sensor: every frame of a bounded ramp and sine lies within the
// bounds, and over a period the values spread across them.
void TestMavrocommMaster::boundedProcessDataStaysWithinItsBounds()
{
    mavrosim::Options options = quickOptions();
    std::string error;
    QVERIFY2(mavrosim::parseSensorText("pd-in ramp:24:1000:100000,sine:16:-50:50\n"
                                       "pd-period 300\n",
                                       "test", options.sensor, error),
             error.c_str());
    ConnectedAdapter c(62, true, options);
    QVERIFY2(c.ready, c.text);
    QSet<qint32> ramps;
    QSet<qint32> sines;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 900) {
        uint8_t status = 0;
        uint8_t data[32] = {};
        QCOMPARE(mst_GetStatus(62, &status, data, sizeof data, c.text), int16_t{5});
        const qint32 ramp = qint32(data[0]) << 16 | qint32(data[1]) << 8 | data[2];
        const qint32 sine = qint16(quint16(data[3] << 8 | data[4]));
        QVERIFY2(ramp >= 1000 && ramp <= 100000, qPrintable(QString::number(ramp)));
        QVERIFY2(sine >= -50 && sine <= 50, qPrintable(QString::number(sine)));
        ramps.insert(ramp);
        sines.insert(sine);
    }
    QVERIFY2(ramps.size() > 5, qPrintable(QString::number(ramps.size())));
    const auto [lowest, highest] = std::minmax_element(ramps.begin(), ramps.end());
    QVERIFY2(*lowest < 40000 && *highest > 60000,
             qPrintable(QStringLiteral("%1 %2").arg(*lowest).arg(*highest)));
    QVERIFY(std::any_of(sines.begin(), sines.end(), [](qint32 v) { return v < -10; }));
    QVERIFY(std::any_of(sines.begin(), sines.end(), [](qint32 v) { return v > 10; }));
}

void TestMavrocommMaster::statusWithTooSmallBufferKeepsTheStatusByte()
{
    ConnectedAdapter c(52, true);
    QVERIFY2(c.ready, c.text);
    uint8_t status = 0;
    uint8_t data[2];
    QCOMPARE(mst_GetStatus(52, &status, data, sizeof data, c.text), int16_t{-3});
    QCOMPARE(QString(c.text), QString("Too small PD input buffer depth ('2', but '4' is needed)."));
    QCOMPARE(status & MST_STATUS_PORT_STATE_MASK, 5u);
}

void TestMavrocommMaster::readObjectData_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("subindex");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("isduError");
    QTest::addColumn<QString>("message");
    QTest::newRow("vendor name") << 16 << 0 << 24 << QByteArray("Norvane Messtechnik GmbH")
                                 << 0xFFFF << QString();
    QTest::newRow("product id") << 19 << 0 << 7 << QByteArray("MVS-100") << 0xFFFF << QString();
    QTest::newRow("record") << 66 << 0 << 4 << hex("006400C8") << 0xFFFF << QString();
    QTest::newRow("absent index") << 99 << 0 << -5 << QByteArray() << 0x8011
                                  << "On-request read data response fail (ISDU error '0x8011').";
    QTest::newRow("absent subindex") << 66 << 7 << -5 << QByteArray() << 0x8012
                                     << "On-request read data response fail (ISDU error '0x8012').";
    QTest::newRow("write only") << 68 << 0 << -5 << QByteArray() << 0x8023
                                << "On-request read data response fail (ISDU error '0x8023').";
}

void TestMavrocommMaster::readObjectData()
{
    QFETCH(int, index);
    QFETCH(int, subindex);
    QFETCH(int, result);
    QFETCH(QByteArray, data);
    QFETCH(int, isduError);
    QFETCH(QString, message);
    ConnectedAdapter c(53, true);
    QVERIFY2(c.ready, c.text);
    uint8_t buffer[256];
    uint16_t code = 0xFFFF;
    QCOMPARE(mst_ReadOD(53, static_cast<uint16_t>(index), static_cast<uint8_t>(subindex), buffer,
                        sizeof buffer, &code, c.text),
             int16_t(result));
    QCOMPARE(code, uint16_t(isduError));
    if (result >= 0) {
        QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), result), data);
    } else {
        QCOMPARE(QString(c.text), message);
    }
}

void TestMavrocommMaster::readIntoTooSmallBuffer()
{
    ConnectedAdapter c(54, true);
    QVERIFY2(c.ready, c.text);
    uint8_t buffer[4];
    uint16_t code = 0;
    QCOMPARE(mst_ReadOD(54, 16, 0, buffer, sizeof buffer, &code, c.text), int16_t{-3});
    QCOMPARE(QString(c.text),
             QString("Too small on-request receive buffer depth ('4', but '24' is needed)."));
}

void TestMavrocommMaster::writeObjectData_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("isduError");
    QTest::newRow("in range") << 64 << hex("1388") << 0;
    QTest::newRow("string") << 24 << QByteArray("Line 3, left") << 0;
    QTest::newRow("out of range") << 64 << hex("1389") << 0x8030;
    QTest::newRow("read only") << 16 << QByteArray("x") << 0x8023;
    QTest::newRow("too long") << 67 << hex("000102030405060708") << 0x8033;
    QTest::newRow("absent") << 999 << hex("00") << 0x8011;
    QTest::newRow("system command") << 2 << hex("80") << 0;
    QTest::newRow("unknown system command") << 2 << hex("55") << 0x8035;
}

void TestMavrocommMaster::writeObjectData()
{
    QFETCH(int, index);
    QFETCH(QByteArray, data);
    QFETCH(int, isduError);
    ConnectedAdapter c(55, true);
    QVERIFY2(c.ready, c.text);
    uint16_t code = 0;
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    const int16_t result = mst_WriteOD(55, static_cast<uint16_t>(index), 0, bytes,
                                       static_cast<uint16_t>(data.size()), &code, c.text);
    if (isduError == 0) {
        QCOMPARE(result, int16_t{0});
        if (index != 2) {
            uint8_t back[256];
            QCOMPARE(
                mst_ReadOD(55, static_cast<uint16_t>(index), 0, back, sizeof back, &code, c.text),
                int16_t(data.size()));
            QCOMPARE(QByteArray(reinterpret_cast<char *>(back), data.size()), data);
        }
    } else {
        QCOMPARE(result, int16_t{-5});
        QCOMPARE(code, uint16_t(isduError));
        QCOMPARE(QString(c.text),
                 QString::asprintf("On-request write data response fail (ISDU error '0x%04X').",
                                   isduError));
    }
}

void TestMavrocommMaster::startWriteLengthLimit()
{
    ConnectedAdapter c(56, true);
    QVERIFY2(c.ready, c.text);
    uint8_t data[233] = {};
    c.adapter.sim().clearExchanges();
    QCOMPARE(mst_StartWriteOD(56, 0x1234, 3, data, 232, c.text), int16_t{0});
    const auto exchanges = c.adapter.sim().getExchanges();
    QCOMPARE(static_cast<int>(exchanges.size()), 2);
    // 235 payload bytes: index low, index high, subindex, the data.
    QCOMPARE(static_cast<int>(exchanges[0].request.size()), 3 + 235);
    QCOMPARE(bytesOf(exchanges[0].request).mid(2, 4), hex("24341203"));

    c.adapter.sim().clearExchanges();
    QCOMPARE(mst_StartWriteOD(56, 0x1234, 3, data, 233, c.text), int16_t{-4});
    QCOMPARE(QString(c.text),
             QString("ISDU length is too large (233, but must be not greater than 232)."));
    QCOMPARE(mst_WriteOD(56, 0x1234, 3, data, 233, nullptr, c.text), int16_t{-4});
    QVERIFY(c.adapter.sim().getExchanges().empty());
}

void TestMavrocommMaster::readEventFetchesTheQueuedEvent()
{
    ConnectedAdapter c(57, true);
    QVERIFY2(c.ready, c.text);
    c.adapter.sim().injectEvent(0xE4, 0x8C10);
    c.adapter.sim().injectEvent(0x54, 0xFF91);
    uint8_t qualifier = 0;
    uint16_t code = 0;
    QCOMPARE(mst_ReadEvent(57, &qualifier, &code, c.text), int16_t{0});
    QCOMPARE(qualifier, uint8_t{0xE4});
    QCOMPARE(code, uint16_t{0x8C10});
    QCOMPARE(mst_ReadEvent(57, &qualifier, &code, c.text), int16_t{0});
    QCOMPARE(qualifier, uint8_t{0x54});
    QCOMPARE(code, uint16_t{0xFF91});
}

void TestMavrocommMaster::shortConfirmationsFail_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("gadget id, none")
        << "gadget" << 0
        << "Wrong data length read from mavroInterface of gadget ID mavroParamter - 0 bytes "
           "(should be 1).";
    QTest::newRow("event, none") << "event" << 0
                                 << "Wrong event data length ('0' bytes, but '3' are needed).";
    QTest::newRow("event, two") << "event" << 2
                                << "Wrong event data length ('2' bytes, but '3' are needed).";
}

void TestMavrocommMaster::shortConfirmationsFail()
{
    QFETCH(QString, operation);
    QFETCH(int, bytes);
    QFETCH(QString, message);
    ConnectedAdapter c(59, true);
    QVERIFY2(c.ready, c.text);
    c.adapter.sim().injectEvent(0xE4, 0x8C10);
    c.adapter.setFaults([&](mavrosim::Faults &faults) {
        faults.cutPayload = mavrosim::Faults::always;
        faults.cutPayloadTo = static_cast<size_t>(bytes);
        faults.onlyCommand = operation == "gadget" ? 0x12 : 0x28;
    });
    // The outputs keep what they held.
    uint8_t value = 0x77;
    uint16_t code = 0x7777;
    const int16_t result = operation == "gadget" ? mst_GetGadgetID(59, &value, c.text)
                                                 : mst_ReadEvent(59, &value, &code, c.text);
    QCOMPARE(result, int16_t{-6});
    QCOMPARE(QString(c.text), message);
    QCOMPARE(value, uint8_t{0x77});
    QCOMPARE(code, uint16_t{0x7777});
    c.adapter.setFaults([](mavrosim::Faults &faults) { faults = mavrosim::Faults(); });
}

void TestMavrocommMaster::processDataOutput()
{
    mavrosim::Options options = quickOptions();
    options.adapter.pdOutDelayMs = 120;
    ConnectedAdapter c(58, true, options);
    QVERIFY2(c.ready, c.text);
    const uint8_t output[2] = {0x12, 0x34};
    QCOMPARE(mst_SetPDValue(58, output, sizeof output, c.text), int16_t{0});
    // The function returned only once the adapter had taken the output over.
    mavrosim::Bytes taken;
    c.adapter.sim().withAdapter([&](mavrosim::Adapter &a) { taken = a.getProcessDataOutput(); });
    QCOMPARE(bytesOf(taken), hex("1234"));

    uint8_t tooMany[254] = {};
    QCOMPARE(mst_SetPDValue(58, tooMany, sizeof tooMany, c.text), int16_t{-4});
}

void TestMavrocommMaster::processDataValidity()
{
    ConnectedAdapter c(59, true);
    QVERIFY2(c.ready, c.text);
    uint8_t status = 0;
    uint8_t data[32];
    QCOMPARE(mst_SetPDValidity(59, 1, c.text), int16_t{0});
    QCOMPARE(
        bytesOf(
            c.adapter.sim().getExchanges().at(c.adapter.sim().getExchanges().size() - 2).request)
            .mid(3),
        hex("00000198"));
    mst_GetStatus(59, &status, data, sizeof data, c.text);
    QCOMPARE(status & MST_STATUS_PD_OUT_INVALID, 0u);
    QCOMPARE(mst_SetPDValidity(59, 0, c.text), int16_t{0});
    mst_GetStatus(59, &status, data, sizeof data, c.text);
    QCOMPARE(status & MST_STATUS_PD_OUT_INVALID, MST_STATUS_PD_OUT_INVALID);
}

void TestMavrocommMaster::resetAndReboot()
{
    ConnectedAdapter c(60, true);
    QVERIFY2(c.ready, c.text);
    MstConfig config{};
    config.vendorId = 0x0999;
    QCOMPARE(mst_SetConfig(60, &config, c.text), int16_t{0});
    QCOMPARE(c.adapter.parameter(0x1A), hex("0999"));
    QCOMPARE(mst_ResetParameters2Default(60, c.text), int16_t{0});
    QCOMPARE(c.adapter.parameter(0x1A), hex("0000"));

    QCOMPARE(mst_Reboot(60, c.text), int16_t{0});
    uint8_t status = 0xFF;
    uint8_t data[32];
    QCOMPARE(mst_GetStatus(60, &status, data, sizeof data, c.text), int16_t{0});
    QCOMPARE(status & MST_STATUS_PORT_STATE_MASK, 0u);
}

QTEST_GUILESS_MAIN(TestMavrocommMaster)
#include "tst_mavrocommmaster.moc"
