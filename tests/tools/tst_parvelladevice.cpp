#include "../devices/catalogue.h"
#include "../devices/simulatedport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

struct DeviceRun
{
    int exitCode = -1;
    QList<QJsonObject> lines;
    QByteArray out;
    QByteArray err;
};

DeviceRun finish(QProcess &process)
{
    DeviceRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    for (const QByteArray &line : run.out.split('\n')) {
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (document.isObject()) {
            run.lines << document.object();
        }
    }
    return run;
}

void start(QProcess &process, const QStringList &args)
{
    process.start(QStringLiteral(PARVELLA_DEVICE_PATH), args);
}

// The data rows of a recording file so far.
int dataRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    int rows = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A data row has no event: it ends with the empty event cell.
        rows += line.endsWith("; ; ") ? 1 : 0;
    }
    return rows;
}

QList<QByteArray> fileLines(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
}

DeviceRun runDevice(const QStringList &args)
{
    QProcess process;
    start(process, args);
    return finish(process);
}

} // namespace

class TestParvellaDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listIdentifiesEveryPort();
    void identifyReadAndWrite();
    void usageAndDeviceErrors_data();
    void usageAndDeviceErrors();
    void syncPrintsTheMenusWithTheirValues();
    void processDataFrames();
    void eventsWhilePolling_data();
    void eventsWhilePolling();
    void recordWritesTheExportText();
    void recordStreamsUntilInterrupted();
    void recordEndsWithAMarkWhenTheSensorGoes();

private:
    QString iodd() const { return m_dir.filePath("catalogue/" + demoIoddName()); }

    QTemporaryDir m_dir;
    std::unique_ptr<SimulatedPort> m_sensor;
};

void TestParvellaDevice::initTestCase()
{
    if (!QFile::exists(demoFolder() + '/' + demoIoddName())) {
        QSKIP("the demo IODD folder is not built");
    }
    QVERIFY(copyDemoIodd(m_dir.filePath("catalogue")));
    m_sensor = std::make_unique<SimulatedPort>(demoSensorOptions());
    QVERIFY(m_sensor->isStarted());
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    qputenv("PARVELLA_EXTRA_PORTS", m_sensor->path.toLocal8Bit());
}

void TestParvellaDevice::listIdentifiesEveryPort()
{
    SimulatedPort silent;
    QVERIFY(silent.isStarted());
    silent.setFaults([](mavrosim::Faults &faults) { faults.silent = mavrosim::Faults::always; });
    qputenv("PARVELLA_EXTRA_PORTS", (m_sensor->path + ':' + silent.path).toLocal8Bit());
    const DeviceRun run = runDevice({"list", "--iodd-folder", m_dir.filePath("catalogue")});
    qputenv("PARVELLA_EXTRA_PORTS", m_sensor->path.toLocal8Bit());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 2);

    const QJsonObject sensor = run.lines.at(0);
    QCOMPARE(sensor.value("port").toString(), m_sensor->path);
    QCOMPARE(sensor.value("identified").toBool(), true);
    QCOMPARE(sensor.value("productName").toString(), QStringLiteral("SmartSensor NV-SS24"));
    QCOMPARE(sensor.value("productId").toString(), demoProductId());
    QCOMPARE(sensor.value("serialNumber").toString(), QStringLiteral("NV24-000815"));
    QCOMPARE(sensor.value("ioddPath").toString(), iodd());
    QCOMPARE(sensor.value("multipleIODD").toBool(), false);
    QVERIFY(sensor.contains("description"));

    const QJsonObject other = run.lines.at(1);
    QCOMPARE(other.value("port").toString(), silent.path);
    QCOMPARE(other.value("identified").toBool(), false);
    // A port without sensor is named after its path below /dev ("pts/3").
    QCOMPARE(other.value("productName").toString(), QString(silent.path).remove(0, 5));
    QVERIFY(other.value("ioddPath").isNull());
}

void TestParvellaDevice::identifyReadAndWrite()
{
    DeviceRun run = runDevice({"identify", m_sensor->path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1);
    const QJsonObject identity = run.lines.first();
    QCOMPARE(identity.value("vendorName").toString(), QStringLiteral("Norvane Messtechnik GmbH"));
    QCOMPARE(identity.value("hardwareRevision").toString(), QStringLiteral("HW 2"));
    QCOMPARE(identity.value("firmwareRevision").toString(), QStringLiteral("FW 1.4.2"));
    QCOMPARE(identity.value("identified").toBool(), true);

    run = runDevice({"read", m_sensor->path, "18"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.value(0),
             QJsonObject({{"index", 18},
                          {"subindex", 0},
                          {"hex", QString(QByteArray("SmartSensor NV-SS24").toHex())}}));

    run = runDevice({"write", m_sensor->path, "215", "0", "4C696E6531"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.value(0), QJsonObject({{"index", 215}, {"subindex", 0}, {"ok", true}}));
    run = runDevice({"read", m_sensor->path, "0xD7", "0"});
    QCOMPARE(run.lines.value(0).value("hex").toString(), QStringLiteral("4c696e6531"));

    // Refused by the sensor: the reason on standard error, ok false.
    run = runDevice({"write", m_sensor->path, "18", "0", "00"});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.lines.value(0).value("ok").toBool(true), false);
    QVERIFY(!run.err.isEmpty());
}

void TestParvellaDevice::usageAndDeviceErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no command") << QStringList() << 1;
    QTest::newRow("read without port") << QStringList{"read"} << 1;
    QTest::newRow("read, bad index") << QStringList{"read", "@", "x"} << 1;
    QTest::newRow("write, bad hex") << QStringList{"write", "@", "215", "0", "4G"} << 1;
    QTest::newRow("pd, bad frames") << QStringList{"pd", "@", "@iodd", "--frames", "many"} << 1;
    QTest::newRow("record without out") << QStringList{"record", "@", "@iodd"} << 1;
    QTest::newRow("no such port") << QStringList{"identify", "/dev/no-such-port"} << 2;
    QTest::newRow("no such index") << QStringList{"read", "@", "999"} << 2;
    QTest::newRow("no such IODD") << QStringList{"sync", "@", "/no/such.xml"} << 2;
    QTest::newRow("help") << QStringList{"--help"} << 0;
}

void TestParvellaDevice::usageAndDeviceErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    args.replaceInStrings(QRegularExpression("^@iodd$"), iodd());
    args.replaceInStrings(QRegularExpression("^@$"), m_sensor->path);
    const DeviceRun run = runDevice(args);
    QCOMPARE(run.exitCode, exitCode);
    // A device or file error says why.
    if (exitCode == 2) {
        QVERIFY(!run.err.isEmpty());
    }
}

void TestParvellaDevice::syncPrintsTheMenusWithTheirValues()
{
    QProcess process;
    start(process, {"sync", m_sensor->path, iodd()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QCOMPARE(result.value("identification").toObject().value("serialNumber").toString(),
             QStringLiteral("NV24-000815"));
    QHash<QString, QJsonValue> values;
    for (const QJsonValue &menu : result.value("menus").toArray()) {
        for (const QJsonValue &entry : menu.toObject().value("entries").toArray()) {
            values.insert(entry.toObject().value("id").toString(), entry.toObject().value("value"));
        }
    }
    QCOMPARE(values.value("V_SerialNumber").toString(), QStringLiteral("NV24-000815"));
    QCOMPARE(values.value("V_MeasurementFilter").toDouble(), 8.0);
    QCOMPARE(values.value("V_OperatingHours").toDouble(), 1234.0);
}

void TestParvellaDevice::processDataFrames()
{
    const DeviceRun run = runDevice({"pd", m_sensor->path, iodd(), "--frames", "3"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 3);
    qint64 previous = -1;
    for (const QJsonObject &frame : run.lines) {
        QVERIFY(frame.value("time").toVariant().toLongLong() >= previous);
        previous = frame.value("time").toVariant().toLongLong();
        const QJsonObject applied = frame.value("processData").toArray().at(0).toObject();
        QCOMPARE(applied.value("id").toString(), QStringLiteral("P_SmartSensor"));
        QVERIFY(applied.value("applies").toBool());
        const QJsonArray items = applied.value("recordItems").toArray();
        QCOMPARE(items.size(), 4);
        // Switching signal 1 and quality on, as the simulated sensor sends them.
        QCOMPARE(items.at(1).toObject().value("raw").toBool(), true);
        QCOMPARE(items.at(3).toObject().value("raw").toBool(), true);
    }
    QCOMPARE(run.lines.first().value("time").toVariant().toLongLong(), 0LL);
}

void TestParvellaDevice::eventsWhilePolling_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QJsonObject>("line");
    QTest::newRow("port table")
        << QStringList() << 0x1804u
        << QJsonObject(
               {{"code", 0x1804},
                {"mode", "Appear"},
                {"severity", "error"},
                {"text", QString::fromUtf8("Short circuit at C/Q – check wire connection")}});
    // The demo IODD names 0x1800 itself, as a warning; the table calls it something else.
    QTest::newRow("table without the IODD") << QStringList() << 0x1800u
                                            << QJsonObject({{"code", 0x1800},
                                                            {"mode", "Appear"},
                                                            {"severity", "error"},
                                                            {"text", "No Device (communication)"}});
    QTest::newRow("the IODD's own") << QStringList{"--iodd", "IODD"} << 0x1800u
                                    << QJsonObject({{"code", 0x1800},
                                                    {"mode", "Appear"},
                                                    {"severity", "warning"},
                                                    {"text", "Emitter aging"}});
    QTest::newRow("the IODD's own in German")
        << QStringList{"--iodd", "IODD", "--lang", "de"} << 0x1800u
        << QJsonObject({{"code", 0x1800},
                        {"mode", "Appear"},
                        {"severity", "warning"},
                        {"text", "Senderalterung"}});
    QTest::newRow("a standard event the IODD names")
        << QStringList{"--iodd", "IODD"} << 0x4000u
        << QJsonObject({{"code", 0x4000},
                        {"mode", "Appear"},
                        {"severity", "error"},
                        {"text", "Temperature fault"}});
}

void TestParvellaDevice::eventsWhilePolling()
{
    QFETCH(QStringList, options);
    QFETCH(uint, code);
    QFETCH(QJsonObject, line);
    options.replaceInStrings("IODD", iodd());
    QProcess process;
    start(process, QStringList{"events", m_sensor->path, "--seconds", "3"} + options);
    QVERIFY(process.waitForStarted());
    QTest::qWait(1500);
    m_sensor->sim().injectEvent(0xE4, quint16(code));
    const DeviceRun run = finish(process);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1);
    QCOMPARE(run.lines.first(), line);
}

void TestParvellaDevice::recordWritesTheExportText()
{
    const QString out = m_dir.filePath("record.txt");
    DeviceRun run = runDevice({"record", m_sensor->path, iodd(), "--seconds", "1", "--out", out});
    QCOMPARE(run.exitCode, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY2(lines.first().startsWith("Time; Time[ms]; Process value (distance) [mm]; "),
             lines.first().constData());
    QVERIFY(lines.size() > 5);
    QVERIFY(lines.at(1).contains("; 0; "));
    QVERIFY(lines.at(lines.size() - 2).endsWith("Recording stopped; "));

    run = runDevice({"record", m_sensor->path, iodd(), "--seconds", "1", "--out",
                     m_dir.filePath("missing/record.txt")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("Can not record to"), run.err.constData());
}

// Without --seconds the recording runs until Ctrl-C, and the file grows while it runs.
void TestParvellaDevice::recordStreamsUntilInterrupted()
{
    const QString out = m_dir.filePath("endless");
    QProcess process;
    start(process, {"record", m_sensor->path, iodd(), "--out", out});
    QTRY_VERIFY_WITH_TIMEOUT(dataRows(out + ".csv") > 0, 30000);
    const int early = dataRows(out + ".csv");
    QTRY_VERIFY_WITH_TIMEOUT(dataRows(out + ".csv") > early + 40, 10000);
    QCOMPARE(process.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    const DeviceRun run = finish(process);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QList<QByteArray> lines = fileLines(out + ".csv");
    QVERIFY(lines.at(lines.size() - 2).endsWith("Recording stopped; "));
    QVERIFY(dataRows(out + ".csv") > early + 40);
}

// A sensor lost while recording leaves everything recorded up to then, and a mark.
void TestParvellaDevice::recordEndsWithAMarkWhenTheSensorGoes()
{
    SimulatedPort sensor(demoSensorOptions());
    QVERIFY(sensor.isStarted());
    const QString out = m_dir.filePath("lost.csv");
    QProcess process;
    start(process, {"record", sensor.path, iodd(), "--seconds", "60", "--out", out});
    QTRY_VERIFY_WITH_TIMEOUT(dataRows(out) > 50, 30000);
    // The adapter hangs up at its next request, as when it is unplugged.
    sensor.setFaults([](mavrosim::Faults &faults) { faults.disconnectAfter = 1; });
    const DeviceRun run = finish(process);
    QCOMPARE(run.exitCode, 2);
    const QList<QByteArray> lines = fileLines(out);
    QVERIFY2(lines.at(lines.size() - 2).endsWith("Connection ended; "),
             lines.at(lines.size() - 2).constData());
    QVERIFY(dataRows(out) > 50);
}

QTEST_GUILESS_MAIN(TestParvellaDevice)
#include "tst_parvelladevice.moc"
