#include "../devices/catalogue.h"
#include "../devices/simulatedport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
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
    void exitCodesTellWhatHappened_data();
    void exitCodesTellWhatHappened();
    void verboseWhateverTheProgramStored_data();
    void verboseWhateverTheProgramStored();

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

// The exit code of every command when the sensor or the adapter fails it: 0 only for a
// command that did all it says, 2 with the reason otherwise, each within a bounded time (the
// library's own time limits run to minutes for an adapter that stops answering).
void TestParvellaDevice::exitCodesTellWhatHappened_data()
{
    QTest::addColumn<QStringList>("args");
    // What the simulated adapter or sensor does: a fault from the start, or one that comes
    // after the given time.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("faultAfterMs");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told");

    const QStringList identify{"identify", "@"};
    const QStringList sync{"sync", "@", "@iodd"};
    const QStringList read{"read", "@", "18"};
    const QStringList write{"write", "@", "215", "0", "2a2a2a"};
    const QStringList events{"events", "@", "--seconds", "3"};
    const QStringList pd{"pd", "@", "@iodd", "--frames", "5"};
    const QStringList record{"record", "@", "@iodd", "--seconds", "3", "--out", "@out"};
    QTest::newRow("identify") << identify << "" << 0 << 0 << "";
    QTest::newRow("identify, no sensor")
        << identify << "no sensor" << 0 << 2 << "no IO-Link sensor answered";
    QTest::newRow("identify, every read silent")
        << identify << "silent reads" << 0 << 2 << "stopped answering";
    QTest::newRow("identify, adapter gone midway")
        << identify << "hang-up" << 0 << 2 << "is incomplete";
    QTest::newRow("sync") << sync << "" << 0 << 0 << "";
    QTest::newRow("sync, no sensor") << sync << "no sensor" << 0 << 2 << "no IO-Link sensor";
    QTest::newRow("sync, one read refused")
        << sync << "refused 211" << 0 << 2 << "1 of the parameters could not be read";
    QTest::newRow("sync, every read refused by the adapter")
        << sync << "error-channel reads" << 0 << 2 << "did not answer 3 requests in a row";
    QTest::newRow("sync, sensor silent")
        << sync << "sensor silent" << 0 << 2 << "did not answer 3 requests in a row";
    QTest::newRow("sync, adapter silent")
        << sync << "silent reads" << 0 << 2 << "stopped answering";
    QTest::newRow("sync, an IODD that cannot be read")
        << QStringList{"sync", "@", "@broken"} << "" << 0 << 2 << "Can not read the IODD";
    QTest::newRow("read") << read << "" << 0 << 0 << "";
    QTest::newRow("read, an answer cut to its status")
        << read << "cut result" << 0 << 2 << "the answer carried no octets";
    QTest::newRow("read, adapter silent")
        << read << "silent reads" << 0 << 2 << "stopped answering";
    QTest::newRow("write, adapter silent")
        << write << "silent writes" << 0 << 2 << "stopped answering";
    QTest::newRow("events") << events << "" << 0 << 0 << "";
    QTest::newRow("events, adapter gone midway")
        << events << "hang-up" << 1000 << 2 << "lost connection";
    QTest::newRow("events, adapter silent midway")
        << events << "silent" << 1000 << 2 << "stopped answering";
    QTest::newRow("pd") << pd << "" << 0 << 0 << "";
    QTest::newRow("pd, no process data")
        << pd << "no process data" << 0 << 2 << "0 of 5 process data frames";
    QTest::newRow("pd, adapter gone midway") << QStringList{"pd", "@", "@iodd", "--frames", "500"}
                                             << "hang-up" << 2500 << 2 << "Connection lost on";
    QTest::newRow("record") << record << "" << 0 << 0 << "";
    QTest::newRow("record, adapter gone midway")
        << record << "hang-up" << 1000 << 2 << "Connection lost on";
}

void TestParvellaDevice::exitCodesTellWhatHappened()
{
    QFETCH(QStringList, args);
    QFETCH(QString, fault);
    QFETCH(int, faultAfterMs);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    using mavrosim::Faults;
    mavrosim::Options options = demoSensorOptions();
    if (fault == "no sensor") {
        options.hasSensor = false;
    } else if (fault == "refused 211") {
        removeSensorEntry(options, 211);
    } else if (fault == "no process data") {
        options.sensor.pdIn.clear();
    }
    SimulatedPort port(options);
    QVERIFY(port.isStarted());
    const auto applyFault = [&] {
        port.setFaults([&](Faults &faults) {
            if (fault == "silent reads" || fault == "silent writes") {
                faults.silent = Faults::always;
                faults.onlyCommand = fault == "silent reads" ? 0x26 : 0x24;
            } else if (fault == "error-channel reads") {
                faults.errorChannel = Faults::always;
                faults.onlyCommand = 0x26;
            } else if (fault == "cut result") {
                faults.cutPayload = Faults::always;
                faults.cutPayloadTo = 1;
                faults.onlyCommand = 0x27;
            } else if (fault == "sensor silent") {
                faults.sensorSilent = true;
            } else if (fault == "silent") {
                faults.silent = Faults::always;
            } else if (fault == "hang-up") {
                // Midway: after the connect and a few requests of the command.
                faults.disconnectAfter = int(port.sim().getRequestCount()) + 40;
            }
        });
    };
    QTemporaryDir scratch;
    const QString broken = scratch.filePath("broken.xml");
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<IODevice><ProfileBody></IODevice>");
    }
    args.replaceInStrings(QRegularExpression("^@iodd$"), iodd());
    args.replaceInStrings(QRegularExpression("^@broken$"), broken);
    args.replaceInStrings(QRegularExpression("^@out$"), scratch.filePath("record.txt"));
    args.replaceInStrings(QRegularExpression("^@$"), port.path);
    if (faultAfterMs == 0) {
        applyFault();
    }
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    start(process, args);
    QVERIFY(process.waitForStarted());
    if (faultAfterMs > 0) {
        QTest::qWait(faultAfterMs);
        applyFault();
    }
    const DeviceRun run = finish(process);
    const qint64 ms = clock.elapsed();
    qInfo() << args.first() << fault << "exit" << run.exitCode << "in" << ms << "ms:" << run.err;
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(told.toUtf8()), run.err.constData());
    // Bounded by the program's own deadlines, not the library's (with room for a loaded
    // machine).
    QVERIFY2(ms < 40000, qPrintable(QString::number(ms)));
}

void TestParvellaDevice::verboseWhateverTheProgramStored_data()
{
    QTest::addColumn<bool>("storedDebug");
    QTest::addColumn<bool>("verbose");
    QTest::newRow("stored off, --verbose") << false << true;
    QTest::newRow("stored on, quiet") << true << false;
}

// The tools read the program's settings (the IODD folder, the language), and with them its
// verbose-logging switch: only --verbose decides what a tool shows.
void TestParvellaDevice::verboseWhateverTheProgramStored()
{
    QFETCH(bool, storedDebug);
    QFETCH(bool, verbose);
    QTemporaryDir config;
    {
        QSettings store(config.filePath("Norvane Messtechnik GmbH/parvellaapp.conf"),
                        QSettings::IniFormat);
        store.setValue("app/debugEnabled", storedDebug);
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    process.setProcessEnvironment(env);
    QStringList args{"sync", m_sensor->path, iodd()};
    if (verbose) {
        args << "--verbose";
    }
    start(process, args);
    const DeviceRun run = finish(process);
    QCOMPARE(run.exitCode, 0);
    // A debug line of the device, logged once it connects.
    QCOMPARE(run.err.contains("IOLinkDevice::connectToDevice()"), verbose);
    QCOMPARE(run.err.isEmpty(), !verbose);
}

QTEST_GUILESS_MAIN(TestParvellaDevice)
#include "tst_parvelladevice.moc"
