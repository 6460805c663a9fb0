// parvella-device backup, restore and compare against demo sensors behind the simulated adapter:
// their reports, their exit codes and messages, every refusal of a restore, and one file
// cloned to three sensors in one call.

#include "../parametersets/sensorfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ParameterSetTest;

namespace {

struct DeviceRun
{
    int exitCode = -1;
    QList<QJsonObject> lines;
    QJsonObject document;
    QByteArray err;
};

DeviceRun runDevice(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(PARVELLA_DEVICE_PATH), args);
    DeviceRun run;
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = process.exitCode();
    const QByteArray out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    run.document = QJsonDocument::fromJson(out).object();
    for (const QByteArray &line : out.split('\n')) {
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (document.isObject()) {
            run.lines << document.object();
        }
    }
    return run;
}

// "index.subindex status" of every parameter whose status is not "unchanged" or "not in file".
QStringList notableStatuses(const QJsonObject &report)
{
    QStringList found;
    for (const QJsonValue &value : report.value("parameters").toArray()) {
        const QJsonObject parameter = value.toObject();
        const QString status = parameter.value("status").toString();
        if (status != "unchanged" && status != "not in file") {
            found << QStringLiteral("%1.%2 %3")
                         .arg(parameter.value("index").toInt())
                         .arg(parameter.value("subindex").toInt())
                         .arg(status);
        }
    }
    return found;
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

// The octets a set file holds for an index (subindex 0).
QByteArray fileOctets(const QJsonObject &set, int index)
{
    for (const QJsonValue &value : set.value("parameters").toArray()) {
        const QJsonObject parameter = value.toObject();
        if (parameter.value("index").toInt() == index && parameter.value("subindex").toInt() == 0) {
            return QByteArray::fromHex(parameter.value("hex").toString().toLatin1());
        }
    }
    return "none";
}

bool writeJson(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) > 0;
}

// The demo IODD as a device without block parameterisation.
QString oneByOneIodd(const QString &folder)
{
    QFile source(demoIodd());
    if (!source.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray text = source.readAll();
    text.replace("blockParameter=\"true\"", "blockParameter=\"false\"");
    const QString path = folder + "/Norvane-OneByOne-IODD1.1.xml";
    QFile target(path);
    return target.open(QIODevice::WriteOnly) && target.write(text) == text.size() ? path
                                                                                  : QString();
}

} // namespace

class TestParameterSetCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backupCompareAndRestore();
    void refusals_data();
    void refusals();
    void oneFileToThreeSensors();

private:
    QTemporaryDir m_dir;
};

void TestParameterSetCommands::initTestCase()
{
    if (!QFile::exists(demoIodd())) {
        QSKIP("the demo IODD folder is not built");
    }
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
}

void TestParameterSetCommands::backupCompareAndRestore()
{
    SimulatedIoddSensor sensor(demoIodd(), m_dir.path());
    QVERIFY2(sensor.failure.isEmpty(), sensor.failure.constData());
    qputenv("PARVELLA_EXTRA_PORTS", sensor.path().toLocal8Bit());
    const QString file = m_dir.filePath("demo.json");

    DeviceRun run = runDevice({"backup", sensor.path(), demoIodd(), "--out", file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.document.value("operation").toString(), QStringLiteral("backup"));
    QVERIFY(run.document.value("complete").toBool());
    QCOMPARE(readJson(file).value("format").toString(), QStringLiteral("parvella-parameters/1"));
    QCOMPARE(readJson(file).value("parameters").toArray().size(), 10);

    run = runDevice({"compare", sensor.path(), demoIodd(), file});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.document.value("complete").toBool());
    QCOMPARE(run.document.value("against").toString(), QStringLiteral("file"));

    QCOMPARE(sensor.change(206, 0, QByteArray::fromHex("10")), uint16_t(0));
    run = runDevice({"compare", sensor.path(), demoIodd(), file});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.document.value("complete").toBool());
    QCOMPARE(notableStatuses(run.document), QStringList{"206.0 differs"});
    QCOMPARE(run.document.value("message").toString(),
             QStringLiteral("Differences from the file: 1."));
    run = runDevice({"compare", sensor.path(), demoIodd(), "--defaults"});
    QCOMPARE(notableStatuses(run.document), QStringList{"206.0 differs"});

    // A dry run tells and writes nothing.
    sensor.sim().clearExchanges();
    run = runDevice({"restore", sensor.path(), demoIodd(), file, "--dry-run"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1);
    QCOMPARE(notableStatuses(run.lines.first()), QStringList{"206.0 would write"});
    QCOMPARE(sensor.isduWrites(), 0);
    QCOMPARE(sensor.value(206), QByteArray::fromHex("10"));

    run = runDevice({"restore", sensor.path(), demoIodd(), file});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = run.lines.value(0);
    QCOMPARE(notableStatuses(report), QStringList{"206.0 written"});
    QVERIFY(report.value("blockParameterisation").toBool());
    QCOMPARE(sensor.value(206), fileOctets(readJson(file), 206));
    // The set from before, in the program's data folder, named after the sensor and the time.
    const QString kept = report.value("keptSet").toString();
    QVERIFY2(kept.startsWith(qEnvironmentVariable("XDG_DATA_HOME") +
                             "/Norvane Messtechnik GmbH/parvellaapp/parameter-sets/"
                             "NV-SS24-M12_SIM0000001_"),
             qPrintable(kept));
    QVERIFY(QFile::exists(kept));
}

void TestParameterSetCommands::refusals_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("writes");
    QTest::addColumn<QStringList>("statuses");
    // The sensor holds another 24, 206 and 210 than the file.
    QTest::newRow("identity mismatch")
        << "vendor id" << 2
        << "The file is for vendor id 32750, device id 1049601; the sensor has vendor id 32749, "
           "device id 1049601. Nothing was written."
        << 0 << QStringList();
    QTest::newRow("refused index inside the block")
        << "refuse 206" << 2
        << "The sensor refused Averaging depth (index 206, subindex 0: 0x8030 Parameter value out "
           "of range); the download was broken off with ParamBreak. The sensor keeps its "
           "parameters as they were."
        // ParamDownloadStart, 24, the refused 206, ParamBreak
        << 4 << QStringList{"24.0 not written", "206.0 refused", "210.0 not written"};
    QTest::newRow("refused index one write after another")
        << "refuse 206 one by one" << 2
        << "Restored in part: 2 written, 1 refused, 0 read back otherwise, 0 not in the IODD or "
           "not fitting it."
        << 3 << QStringList{"24.0 written", "206.0 refused", "210.0 written"};
    QTest::newRow("set refused at its end")
        << "refuse set" << 2
        << "The sensor refused the parameter set as a whole at ParamDownloadStore (0x8041 "
           "Inconsistent parameter set). The sensor keeps its parameters as they were."
        << 5 << QStringList{"24.0 not written", "206.0 not written", "210.0 not written"};
    QTest::newRow("locked sensor")
        << "locked" << 2
        << "The sensor is locked against parameter changes (Device Access Locks: parameter "
           "access). Unlock it, then restore again. Nothing was written."
        // The file has the locks open: they are to be written too, last.
        << 0
        << QStringList{"12.0 not written", "24.0 not written", "206.0 not written",
                       "210.0 not written"};
    QTest::newRow("another IODD revision")
        << "revision" << 2
        << "Not restored: The file was saved with IODD revision V0.9.0, 2026-12-22; the sensor's "
           "IODD is V1.0.0, 2026-12-22. Nothing was written. --force-revision restores it all "
           "the same."
        << 0 << QStringList();
    QTest::newRow("another IODD revision, forced")
        << "revision forced" << 0
        << "Restored: 3 written, 7 already as in the file; everything read back as in the file. "
           "The file was saved with IODD revision V0.9.0, 2026-12-22; the sensor's IODD is "
           "V1.0.0, 2026-12-22."
        << 5 << QStringList{"24.0 written", "206.0 written", "210.0 written"};
    QTest::newRow("another firmware")
        << "firmware" << 2
        << "Not restored: The file was saved from firmware \"FW 0.1\"; the sensor has \"FW 1.0\". "
           "Nothing was written. --force-revision restores it all the same."
        << 0 << QStringList();
}

// Each refusal with its exit code and message: what reached the sensor (ISDU writes), and that
// the sensor keeps its parameters wherever the report says so.
void TestParameterSetCommands::refusals()
{
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(int, writes);
    QFETCH(QStringList, statuses);
    QTemporaryDir folder;
    const bool oneByOne = fault.endsWith("one by one");
    const QString iodd = oneByOne ? oneByOneIodd(folder.path()) : demoIodd();
    QVERIFY(!iodd.isEmpty());
    SimulatedIoddSensor sensor(iodd, folder.path());
    QVERIFY2(sensor.failure.isEmpty(), sensor.failure.constData());
    qputenv("PARVELLA_EXTRA_PORTS", sensor.path().toLocal8Bit());
    const QString file = folder.filePath("set.json");
    const DeviceRun backup = runDevice({"backup", sensor.path(), iodd, "--out", file});
    QVERIFY2(backup.exitCode == 0, backup.err.constData());

    QJsonObject set = readJson(file);
    if (fault == "vendor id") {
        QJsonObject identity = set.value("sensor").toObject();
        identity.insert("vendorId", 32750);
        set.insert("sensor", identity);
    } else if (fault.startsWith("revision")) {
        QJsonObject revision = set.value("iodd").toObject();
        revision.insert("version", "V0.9.0");
        set.insert("iodd", revision);
    } else if (fault == "firmware") {
        QJsonObject identity = set.value("sensor").toObject();
        identity.insert("firmwareRevision", "FW 0.1");
        set.insert("sensor", identity);
    }
    QVERIFY(writeJson(file, set));
    QCOMPARE(sensor.change(24, 0, "Hall 9"), uint16_t(0));
    QCOMPARE(sensor.change(206, 0, QByteArray::fromHex("10")), uint16_t(0));
    QCOMPARE(sensor.change(210, 0, QByteArray::fromHex("0064")), uint16_t(0));
    if (fault == "locked") {
        QCOMPARE(sensor.change(12, 0, QByteArray::fromHex("0001")), uint16_t(0));
    }
    sensor.port->setFaults([&](mavrosim::Faults &faults) {
        faults.sensor.refuseSet = fault == "refuse set";
        faults.sensor.refusedIndex = fault.startsWith("refuse 206") ? 206 : -1;
    });
    const QByteArray before24 = sensor.value(24);
    const QByteArray before206 = sensor.value(206);
    const QByteArray before210 = sensor.value(210);
    const qint64 traceBefore = sensor.traceSize();
    sensor.sim().clearExchanges();

    QStringList args{"restore", sensor.path(), iodd, file};
    if (fault == "revision forced") {
        args << "--force-revision";
    }
    const DeviceRun run = runDevice(args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.lines.size(), 1);
    const QJsonObject report = run.lines.first();
    QCOMPARE(report.value("message").toString(), message);
    QCOMPARE(report.value("complete").toBool(), exitCode == 0);
    QCOMPARE(notableStatuses(report), statuses);
    QCOMPARE(sensor.isduWrites(), writes);
    if (exitCode != 0) {
        // On standard error: the command, the port and the report's message.
        QCOMPARE(QString::fromUtf8(run.err).trimmed(),
                 "parvella-device restore: " + sensor.path() + ": " + message);
    }
    const QByteArray trace = sensor.trace(traceBefore);
    if (fault == "refuse 206" || fault == "refuse set") {
        QCOMPARE(trace.count("(ParamDownloadStart)"), 1);
        QCOMPARE(trace.count("(ParamBreak)"), fault == "refuse 206" ? 1 : 0);
        QVERIFY(report.value("sensorUnchanged").toBool());
    }
    if (oneByOne) {
        QCOMPARE(trace.count("(ParamDownloadStart)"), 0);
        QCOMPARE(sensor.value(24), fileOctets(set, 24));
        QCOMPARE(sensor.value(206), before206);
        QCOMPARE(sensor.value(210), fileOctets(set, 210));
    } else if (exitCode != 0) {
        // Nothing of the file reached the sensor.
        QCOMPARE(sensor.value(24), before24);
        QCOMPARE(sensor.value(206), before206);
        QCOMPARE(sensor.value(210), before210);
    } else {
        for (int index : {24, 206, 210}) {
            QCOMPARE(sensor.value(index), fileOctets(set, index));
        }
    }
}

// One call, three sensors that each differ from the file in their own way: a report per port,
// and every sensor holds the file's set afterwards.
void TestParameterSetCommands::oneFileToThreeSensors()
{
    QList<std::shared_ptr<QTemporaryDir>> folders;
    QList<std::shared_ptr<SimulatedIoddSensor>> sensors;
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        folders << std::make_shared<QTemporaryDir>();
        sensors << std::make_shared<SimulatedIoddSensor>(demoIodd(), folders.last()->path());
        QVERIFY2(sensors.last()->failure.isEmpty(), sensors.last()->failure.constData());
        paths << sensors.last()->path();
    }
    qputenv("PARVELLA_EXTRA_PORTS", paths.join(':').toLocal8Bit());
    const QString file = m_dir.filePath("clone.json");
    QCOMPARE(runDevice({"backup", paths.first(), demoIodd(), "--out", file}).exitCode, 0);
    const QJsonObject set = readJson(file);
    QCOMPARE(sensors.at(0)->change(206, 0, QByteArray::fromHex("02")), uint16_t(0));
    QCOMPARE(sensors.at(1)->change(24, 0, "other"), uint16_t(0));
    QCOMPARE(sensors.at(1)->change(209, 0, QByteArray::fromHex("00")), uint16_t(0));
    QCOMPARE(sensors.at(2)->change(210, 0, QByteArray::fromHex("FF38")), uint16_t(0));

    const DeviceRun run = runDevice(QStringList{"restore"} + paths + QStringList{demoIodd(), file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 3);
    const QStringList written[] = {
        {"206.0 written"}, {"24.0 written", "209.0 written"}, {"210.0 written"}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(run.lines.at(i).value("port").toString(), paths.at(i));
        QVERIFY(run.lines.at(i).value("complete").toBool());
        QCOMPARE(notableStatuses(run.lines.at(i)), written[i]);
        for (int index : {24, 206, 209, 210}) {
            QCOMPARE(sensors.at(i)->value(index), fileOctets(set, index));
        }
    }

    // A sensor that refuses: its report says why, the others are restored, and the exit code
    // says that not every port got the set.
    QCOMPARE(sensors.at(1)->change(206, 0, QByteArray::fromHex("03")), uint16_t(0));
    sensors.at(1)->port->setFaults(
        [](mavrosim::Faults &faults) { faults.sensor.refuseSet = true; });
    QCOMPARE(sensors.at(2)->change(206, 0, QByteArray::fromHex("04")), uint16_t(0));
    const DeviceRun partly =
        runDevice(QStringList{"restore"} + paths + QStringList{demoIodd(), file});
    QCOMPARE(partly.exitCode, 2);
    QCOMPARE(partly.lines.size(), 3);
    QVERIFY(partly.lines.at(0).value("complete").toBool());
    QVERIFY(!partly.lines.at(1).value("complete").toBool());
    QVERIFY(partly.lines.at(2).value("complete").toBool());
    QVERIFY2(partly.err.contains("1 of 3 ports not restored completely; " + paths.at(1).toUtf8() +
                                 ": The sensor refused the parameter set"),
             partly.err.constData());
    QCOMPARE(sensors.at(1)->value(206), QByteArray::fromHex("03"));
    QCOMPARE(sensors.at(2)->value(206), fileOctets(set, 206));
}

QTEST_GUILESS_MAIN(TestParameterSetCommands)
#include "tst_parametersetcommands.moc"
