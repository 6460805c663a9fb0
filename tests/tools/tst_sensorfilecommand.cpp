// parvella-iodd sensorfile: the simulator plays the written sensor, and a master reads the
// IODD's identity and defaults back from it.

#include "../devicemodel/devicemodeltestsupport.h"
#include "../mavrocomm/simulatedadapter.h"
#include "toolrun.h"

#include "catalogue/ioddentry.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString demoIodd =
    QStringLiteral(PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");
// Float32, string and octet string process data, no ProcessDataRefCollection.
const QString noRefsIodd = QStringLiteral(PARVELLA_SOURCE_DIR "/tests/processdata/data/norefs.xml");

// The library's port numbers for this test's simulators.
constexpr uint8_t port = 70;

// The sensor of one IODD behind a simulated adapter, connected and in operation.
class SimulatedSensor
{
public:
    SimulatedSensor(const QString &iodd, const QString &folder)
    {
        const QString file = folder + QStringLiteral("/sensor.txt");
        const ToolRun run = runTool({"sensorfile", iodd, "--out", file});
        if (run.exitCode != 0) {
            failure = "sensorfile failed: " + run.err;
            return;
        }
        QFile written(file);
        if (written.open(QIODevice::ReadOnly)) {
            text = written.readAll();
        }
        mavrosim::Options options = quickOptions();
        std::string error;
        if (!mavrosim::loadSensorFile(file.toStdString(), options.sensor, error)) {
            failure = "the simulator refuses the sensor file: " + QByteArray::fromStdString(error);
            return;
        }
        config = options.sensor;
        adapter = std::make_unique<SimulatedAdapter>(port, options);
        char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
        uint8_t state = 0;
        if (!adapter->isStarted() || mst_Connect(port, port, text) != port ||
            mst_SetOperatingMode(port, 5, 5, &state, text) != 0 || state != 5) {
            failure = QByteArray("no sensor in operation: ") + text;
        }
    }

    // The octets of a read, or the ISDU error as "error XXXX".
    QByteArray read(uint16_t index, uint8_t subindex = 0) const
    {
        uint8_t data[256];
        uint16_t isduError = 0;
        char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
        const int16_t length =
            mst_ReadOD(port, index, subindex, data, sizeof data, &isduError, text);
        if (length < 0) {
            return "error " + QByteArray::number(isduError, 16);
        }
        return QByteArray(reinterpret_cast<const char *>(data), length);
    }

    // 0, or the ISDU error of the write.
    uint16_t write(uint16_t index, uint8_t subindex, const QByteArray &data) const
    {
        uint16_t isduError = 0;
        char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
        mst_WriteOD(port, index, subindex, reinterpret_cast<const uint8_t *>(data.constData()),
                    uint16_t(data.size()), &isduError, text);
        return isduError;
    }

    QByteArray failure;
    QByteArray text;
    mavrosim::SensorConfig config;

private:
    std::unique_ptr<SimulatedAdapter> adapter;
};

} // namespace

class TestSensorFileCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void identityReadsBack_data();
    void identityReadsBack();
    void demoDefaultsReadBackAsTheIoddSays_data();
    void demoDefaultsReadBackAsTheIoddSays();
    void demoSensorChecksWritesAndLaysOutItsProcessData();
    void floatsAndStringsMove();
    void corpusNumbersMoveWithinTheirRanges();
    void refusesWhatIsNoIodd();

private:
    QTemporaryDir m_dir;
};

void TestSensorFileCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!QFile::exists(demoIodd)) {
        QSKIP("the demo IODD folder is not built");
    }
}

void TestSensorFileCommand::identityReadsBack_data()
{
    QTest::addColumn<QString>("iodd");
    QTest::newRow("demo") << demoIodd;
    // The corpus rows need the corpus; without it only the demo sensor is checked.
    for (const QString &path : DeviceModelTest::corpusFiles()) {
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
    }
}

// Vendor name and product id as the catalogue reads them, so that the program finds the
// IODD for the simulated sensor.
void TestSensorFileCommand::identityReadsBack()
{
    QFETCH(QString, iodd);
    IODDEntry entry(QFileInfo(iodd), nullptr);
    entry.read();

    const SimulatedSensor sensor(iodd, m_dir.path());
    QVERIFY2(sensor.failure.isEmpty(), sensor.failure.constData());
    QCOMPARE(QString::fromUtf8(sensor.read(16)), entry.getVendorName());
    const QString productId = QString::fromUtf8(sensor.read(19));
    QVERIFY2(entry.isMatchingProductId(productId), qPrintable(productId));
    const QString productName = QString::fromUtf8(sensor.read(18));
    QVERIFY(!productName.isEmpty());
    QVERIFY2(!productName.startsWith("error"), qPrintable(productName));
}

void TestSensorFileCommand::demoDefaultsReadBackAsTheIoddSays_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("subindex");
    QTest::addColumn<QByteArray>("octets");
    // The defaults written in the demo IODD, in the octets the sensor sends.
    QTest::newRow("product name") << 18 << 0 << QByteArray("SmartSensor NV-SS24");
    QTest::newRow("product id") << 19 << 0 << QByteArray("NV-SS24-M12");
    QTest::newRow("application tag, a string default") << 24 << 0 << QByteArray("***");
    QTest::newRow("mapping") << 202 << 0 << QByteArray::fromHex("01");
    QTest::newRow("filter, a default besides a value range")
        << 206 << 0 << QByteArray::fromHex("08");
    QTest::newRow("zero offset, a signed default") << 210 << 0 << QByteArray::fromHex("0000");
    QTest::newRow("switch point 1, record item default")
        << 204 << 1 << QByteArray::fromHex("001388");
    QTest::newRow("switch points, the whole record")
        << 204 << 0 << QByteArray::fromHex("0013880027100014");
    QTest::newRow("record item Boolean default") << 205 << 3 << QByteArray::fromHex("01");
    QTest::newRow("emitter, a Boolean default") << 209 << 0 << QByteArray::fromHex("01");
    QTest::newRow("vendor and device id in the direct parameters")
        << 0 << 0 << QByteArray::fromHex("0000000011C3087FED10040100000000");
}

void TestSensorFileCommand::demoDefaultsReadBackAsTheIoddSays()
{
    QFETCH(int, index);
    QFETCH(int, subindex);
    QFETCH(QByteArray, octets);
    const SimulatedSensor sensor(demoIodd, m_dir.path());
    QVERIFY2(sensor.failure.isEmpty(), sensor.failure.constData());
    QCOMPARE(sensor.read(uint16_t(index), uint8_t(subindex)).toHex(), octets.toHex());
}

void TestSensorFileCommand::demoSensorChecksWritesAndLaysOutItsProcessData()
{
    const SimulatedSensor sensor(demoIodd, m_dir.path());
    QVERIFY2(sensor.failure.isEmpty(), sensor.failure.constData());
    // Access rights and the value range of the IODD.
    QCOMPARE(sensor.write(206, 0, QByteArray::fromHex("41")), uint16_t(0x8030));
    QCOMPARE(sensor.write(206, 0, QByteArray::fromHex("10")), uint16_t(0));
    QCOMPARE(sensor.read(206).toHex(), QByteArray("10"));
    QCOMPARE(sensor.write(18, 0, "X"), uint16_t(0x8023));
    // The system commands of the IODD; 0x82 brings the defaults back.
    QCOMPARE(sensor.write(2, 0, QByteArray::fromHex("82")), uint16_t(0));
    QCOMPARE(sensor.read(206).toHex(), QByteArray("08"));
    QCOMPARE(sensor.write(2, 0, QByteArray::fromHex("A5")), uint16_t(0x8035));

    // Four octets of input with mapping 1: the 24-bit process value moves within its valid
    // range 0 to 100000 over the period, the octet of switching bits stays.
    const mavrosim::Sensor played(sensor.config);
    QSet<quint32> values;
    for (int ms = 0; ms < sensor.config.pdPeriodMs; ms += 250) {
        const mavrosim::Bytes frame = played.getProcessDataInput(ms);
        QCOMPARE(int(frame.size()), 4);
        const quint32 value = quint32(frame[0]) << 16 | quint32(frame[1]) << 8 | frame[2];
        QVERIFY2(value <= 100000, qPrintable(QString::number(value)));
        QCOMPARE(int(frame[3]), 0);
        values.insert(value);
    }
    QVERIFY(values.size() > 10);
    QCOMPARE(int(sensor.config.pdOutLength), 1);
}

// Float32 values swing within their range and strings count, so that a simulated sensor shows
// them moving; an octet string's octets ramp, the Boolean stays. The signed 32-bit number
// rises within its value range.
void TestSensorFileCommand::floatsAndStringsMove()
{
    const SimulatedSensor sensor(noRefsIodd, m_dir.path());
    QVERIFY2(sensor.failure.isEmpty(), sensor.failure.constData());
    QVERIFY2(sensor.text.contains(
                 "\npd-in ramp:32:-20000000:20000000,fsine:-100:100,text:4,sine:8,const:8=0\n"),
             sensor.text.constData());
    const mavrosim::Sensor played(sensor.config);
    QSet<QByteArray> floats;
    QSet<QByteArray> texts;
    for (int ms = 0; ms < sensor.config.pdPeriodMs; ms += 500) {
        const mavrosim::Bytes frame = played.getProcessDataInput(ms);
        QCOMPARE(int(frame.size()), 14);
        floats.insert(QByteArray(reinterpret_cast<const char *>(frame.data()) + 4, 4));
        texts.insert(QByteArray(reinterpret_cast<const char *>(frame.data()) + 8, 4));
    }
    // A sine passes most of its values twice a period.
    QVERIFY2(floats.size() > 10, qPrintable(QString::number(floats.size())));
    QCOMPARE(texts.size(), 20);
}

// A corpus sensor whose numbers have value ranges beside single values (ifm VVB001: the first
// number 0 to 495, the special values 32760 and 32764): they move within the range, so that the
// views show them, where they moved over all 16 bits before.
void TestSensorFileCommand::corpusNumbersMoveWithinTheirRanges()
{
    const QString iodd = DeviceModelTest::corpusDir() + QStringLiteral("/ifm/VVB001.xml");
    if (!QFile::exists(iodd)) {
        QSKIP("the IODD corpus is missing");
    }
    const SimulatedSensor sensor(iodd, m_dir.path());
    QVERIFY2(sensor.failure.isEmpty(), sensor.failure.constData());
    QVERIFY2(sensor.text.contains("\npd-in ramp:16:0:495,"), sensor.text.constData());
    const mavrosim::Sensor played(sensor.config);
    QSet<int> values;
    for (int ms = 0; ms < sensor.config.pdPeriodMs; ms += 250) {
        const mavrosim::Bytes frame = played.getProcessDataInput(ms);
        const int value = qint16(quint16(frame[0] << 8 | frame[1]));
        QVERIFY2(value >= 0 && value <= 495, qPrintable(QString::number(value)));
        values.insert(value);
    }
    QVERIFY2(values.size() > 10, qPrintable(QString::number(values.size())));
}

void TestSensorFileCommand::refusesWhatIsNoIodd()
{
    QCOMPARE(runTool({"sensorfile"}).exitCode, 1);
    QCOMPARE(runTool({"sensorfile", m_dir.filePath("absent.xml")}).exitCode, 2);
    QFile notIodd(m_dir.filePath("other.xml"));
    QVERIFY(notIodd.open(QIODevice::WriteOnly));
    notIodd.write("<?xml version=\"1.0\"?><Other/>");
    notIodd.close();
    const ToolRun run = runTool({"sensorfile", notIodd.fileName(), "--out", m_dir.filePath("x")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!QFile::exists(m_dir.filePath("x")));
}

QTEST_GUILESS_MAIN(TestSensorFileCommand)
#include "tst_sensorfilecommand.moc"
