// Backing up, restoring and comparing the parameters of sensors behind the simulated adapter:
// the demo sensor and sensors of other makers, each as parvella-iodd sensorfile makes it
// from its IODD.

#include "sensorfixture.h"

#include "communication/communicationmetatypes.h"
#include "devicemodel/iolinkwrapper.h"
#include "menus/menuentry.h"
#include "parametersets/parameterscope.h"
#include "parametersets/parametersetbackup.h"
#include "parametersets/parametersetcomparison.h"
#include "parametersets/parametersetcontroller.h"
#include "parametersets/parametersetrestore.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ParameterSetTest;

namespace {

// The set the sensor holds now, read through the device.
ParameterSet backUp(IOLinkDevice *device, const QString &path)
{
    ParameterSetBackup backup(device, path);
    if (!runJob(backup) || !backup.getReport().complete) {
        qWarning() << "backup failed:" << backup.getReport().message;
        return {};
    }
    return backup.getSet();
}

ParameterSetReport restore(IOLinkDevice *device, const ParameterSet &set,
                           const RestoreOptions &options)
{
    ParameterSetRestore restore(device, set, options);
    if (!runJob(restore)) {
        qWarning() << "the restore did not finish";
    }
    return restore.getReport();
}

QStringList statusesOf(const ParameterSetReport &report, ParameterOutcome::Status status)
{
    QStringList found;
    for (const ParameterOutcome &outcome : report.outcomes) {
        if (outcome.status == status) {
            found << QStringLiteral("%1.%2").arg(outcome.index).arg(outcome.subindex);
        }
    }
    return found;
}

} // namespace

class TestParameterSetEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTripsGiveTheSameSet_data();
    void roundTripsGiveTheSameSet();
    void aSecondRestoreWritesNothing();
    void entriesTheSensorCannotTakeAreNotWritten();
    void undoGivesBackTheSetFromBefore();
    void comparisonsListAndMarkWhatDiffers();

private:
    // The demo sensor, connected.
    bool startDemo();

    QTemporaryDir m_dir;
    std::unique_ptr<SimulatedIoddSensor> m_sensor;
    std::unique_ptr<IOLinkSerialDevice> m_device;
};

void TestParameterSetEngine::initTestCase()
{
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    // The other rooms' lines would bury what the parameter sets say.
    QLoggingCategory::setFilterRules("parvella.*.info=false\nparvella.parametersets.info=true");
    registerCommunicationMetaTypes();
    if (!QFile::exists(demoIodd())) {
        QSKIP("the demo IODD folder is not built");
    }
}

bool TestParameterSetEngine::startDemo()
{
    m_device.reset();
    m_sensor = std::make_unique<SimulatedIoddSensor>(demoIodd(), m_dir.path());
    if (!m_sensor->failure.isEmpty()) {
        qWarning() << m_sensor->failure;
        return false;
    }
    QString error;
    m_device = connectedDevice(m_sensor->path(), demoIodd(), &error);
    if (!m_device) {
        qWarning() << error;
    }
    return bool(m_device);
}

void TestParameterSetEngine::roundTripsGiveTheSameSet_data()
{
    QTest::addColumn<QString>("iodd");
    QTest::newRow("Norvane demo") << demoIodd();
    QTest::newRow("autosen AL002") << corpusIodd("autosen/AL002.xml");
    QTest::newRow("Balluff BCS") << corpusIodd(
        "balluff/Balluff-BCS_R08RRE-PIM80C-20150206-IODD1.1.xml");
    QTest::newRow("Banner S15C") << corpusIodd("banner/S15C-IU.xml");
    QTest::newRow("CAPTRON CALIS") << corpusIodd("captron/CAPTRON-CALIS-M01-20241219-IODD1.1.xml");
    QTest::newRow("ifm 000442") << corpusIodd("ifm/ifm-000442-20181113-IODD1.1.xml");
    QTest::newRow("KEYENCE MP-F10") << corpusIodd("keyence/KEYENCE-MP-F10-20230410-IODD1.1.xml");
    QTest::newRow("STEGO CSS014") << corpusIodd(
        "stego/STEGO-SmartSensor-CSS014-08-20190726-IODD1.1.xml");
    QTest::newRow("Zimmer GEH6000IL") << corpusIodd("zimmer/Zimmer-GEH6000IL-20170327-IODD1.1.xml");
    QTest::newRow("IO-Link community simple datatypes")
        << corpusIodd("iolinkcommunity/IO-Link-09-AllSimpleDatatypesDevice-20240824-IODD1.1.xml");
}

// Back up, change several parameters on the sensor, restore, back up again: the two sets are
// the same, octet for octet, and the download ran in block parameterisation exactly where the
// IODD declares it.
void TestParameterSetEngine::roundTripsGiveTheSameSet()
{
    QFETCH(QString, iodd);
    if (!QFile::exists(iodd)) {
        QSKIP(qPrintable("not here: " + iodd + " (the shared folder is missing)"));
    }
    QTemporaryDir folder;
    SimulatedIoddSensor sensor(iodd, folder.path());
    QVERIFY2(sensor.failure.isEmpty(), sensor.failure.constData());
    QString error;
    const std::unique_ptr<IOLinkSerialDevice> device = connectedDevice(sensor.path(), iodd, &error);
    QVERIFY2(device, qPrintable(error));
    const ParameterScope scope(*device->getIOLinkWrapper());

    const ParameterSet before = backUp(device.get(), folder.filePath("before.json"));
    QVERIFY(!before.entries.isEmpty());
    QVERIFY(before.sensor.hasIds);
    ParameterSet loaded;
    QVERIFY2(ParameterSet::load(folder.filePath("before.json"), &loaded, &error),
             qPrintable(error));
    QCOMPARE(octetsOf(loaded), octetsOf(before));

    const QList<const ParameterSetEntry *> changed = changeParameters(sensor, before, 3);
    const int restorable = int(std::count_if(before.entries.begin(), before.entries.end(),
                                             [](const auto &e) { return e.isRestorable(); }));
    QVERIFY2(changed.size() >= qMin(2, restorable) && !changed.isEmpty(),
             "too few parameters could be changed");
    const qint64 traceBefore = sensor.traceSize();
    RestoreOptions options;
    options.keepFolder = folder.filePath("kept");
    const ParameterSetReport report = restore(device.get(), before, options);
    QVERIFY2(report.complete, qPrintable(report.message));
    QCOMPARE(report.count(ParameterOutcome::Written), changed.size());
    QCOMPARE(report.blockParameterisation, scope.hasBlockParameterisation());
    QVERIFY(QFile::exists(report.keptSet));

    const ParameterSet after = backUp(device.get(), folder.filePath("after.json"));
    QCOMPARE(octetsOf(after), octetsOf(before));
    for (const ParameterSetEntry *entry : changed) {
        QCOMPARE(sensor.value(entry->index, entry->subindex), entry->octets);
    }

    const QByteArray trace = sensor.trace(traceBefore);
    const int starts = trace.count("(ParamDownloadStart)");
    const int ends = trace.count("(ParamDownloadStore)") + trace.count("(ParamDownloadEnd)");
    QCOMPARE(starts, scope.hasBlockParameterisation() ? 1 : 0);
    QCOMPARE(ends, starts);
    QCOMPARE(trace.count("(ParamBreak)"), 0);
    qInfo().noquote() << QStringLiteral("%1: %2 parameters, %3 changed and written back, %4")
                             .arg(QFileInfo(iodd).fileName())
                             .arg(before.entries.size())
                             .arg(changed.size())
                             .arg(starts ? QStringLiteral("block parameterisation")
                                         : QStringLiteral("one write after another"));
}

void TestParameterSetEngine::aSecondRestoreWritesNothing()
{
    QVERIFY(startDemo());
    const ParameterSet set = backUp(m_device.get(), m_dir.filePath("same.json"));
    QVERIFY(changeParameters(*m_sensor, set, 1).size() == 1);
    QVERIFY(restore(m_device.get(), set, {}).complete);
    m_sensor->sim().clearExchanges();
    const ParameterSetReport again = restore(m_device.get(), set, {});
    QVERIFY2(again.complete, qPrintable(again.message));
    QCOMPARE(again.count(ParameterOutcome::Written), 0);
    QCOMPARE(again.count(ParameterOutcome::Unchanged), set.entries.size());
    // Nothing to write: no download, and no set kept.
    QCOMPARE(m_sensor->isduWrites(), 0);
    QVERIFY(again.keptSet.isEmpty());
}

// A file may hold what the sensor cannot take: an index its IODD lacks, octets that do not
// fit, values kept only for information, a parameter that could not be read at the backup.
// None of them is written; the first two make the restore incomplete. A dry run writes
// nothing at all.
void TestParameterSetEngine::entriesTheSensorCannotTakeAreNotWritten()
{
    QVERIFY(startDemo());
    ParameterSet set = backUp(m_device.get(), m_dir.filePath("odd.json"));
    ParameterSetEntry missing;
    missing.index = 4000;
    missing.id = "V_Unknown";
    missing.octets = QByteArray::fromHex("01");
    ParameterSetEntry unreadable;
    unreadable.index = 4001;
    unreadable.error = "0x8011 Index not available";
    for (ParameterSetEntry &entry : set.entries) {
        if (entry.index == 206) {
            entry.octets = QByteArray::fromHex("0102"); // one octet in the IODD
        }
        if (entry.index == 209) {
            entry.readOnly = true;
            entry.octets = QByteArray::fromHex("00");
        }
    }
    set.entries << missing << unreadable;

    m_sensor->sim().clearExchanges();
    RestoreOptions dryRun;
    dryRun.dryRun = true;
    const ParameterSetReport planned = restore(m_device.get(), set, dryRun);
    QCOMPARE(m_sensor->isduWrites(), 0);
    QVERIFY(!planned.complete);
    QCOMPARE(statusesOf(planned, ParameterOutcome::NotInIodd), QStringList{"4000.0"});
    QCOMPARE(statusesOf(planned, ParameterOutcome::Invalid), QStringList{"206.0"});
    QCOMPARE(statusesOf(planned, ParameterOutcome::ReadOnly), QStringList{"209.0"});
    QCOMPARE(statusesOf(planned, ParameterOutcome::Unreadable), QStringList{"4001.0"});

    const QByteArray emitter = m_sensor->value(209);
    QVERIFY(m_sensor->change(24, 0, "changed") == 0);
    const ParameterSetReport report = restore(m_device.get(), set, {});
    QVERIFY(!report.complete);
    QCOMPARE(statusesOf(report, ParameterOutcome::Written), QStringList{"24.0"});
    QCOMPARE(m_sensor->value(209), emitter);
    QCOMPARE(m_sensor->value(24), QByteArray("***"));
    QVERIFY2(report.message.contains("not in the IODD"), qPrintable(report.message));
}

// Restore, then undo: the sensor holds the set from before, octet for octet, and the kept file
// is that set.
void TestParameterSetEngine::undoGivesBackTheSetFromBefore()
{
    QVERIFY(startDemo());
    QTemporaryDir data;
    ParameterSetController controller(data.path());
    const ParameterSet before = backUp(m_device.get(), m_dir.filePath("before-undo.json"));

    ParameterSet other = before;
    for (ParameterSetEntry &entry : other.entries) {
        if (entry.index == 206) {
            entry.octets = QByteArray::fromHex("20");
        } else if (entry.index == 210) {
            entry.octets = QByteArray::fromHex("FF9C"); // -10.0 mm
        } else if (entry.index == 24) {
            entry.octets = "Line 7";
        }
    }
    QVERIFY(other.save(m_dir.filePath("other.json"), nullptr));
    QSignalSpy finished(&controller, &ParameterSetController::finished);
    QVERIFY(controller.restoreParameters(m_device.get(),
                                         QUrl::fromLocalFile(m_dir.filePath("other.json"))));
    QVERIFY(controller.isBusy());
    QVERIFY(finished.wait(60000));
    QVERIFY2(controller.getReport().value("complete").toBool(),
             qPrintable(controller.getReport().value("message").toString()));
    QCOMPARE(m_sensor->value(206), QByteArray::fromHex("20"));
    QCOMPARE(controller.getUndoDevice(), m_device.get());
    const QString kept = controller.getUndoFile();
    QVERIFY(kept.startsWith(controller.getKeepFolder() + "/NV-SS24-M12_SIM0000001_"));
    ParameterSet keptSet;
    QString error;
    QVERIFY2(ParameterSet::load(kept, &keptSet, &error), qPrintable(error));
    QCOMPARE(octetsOf(keptSet), octetsOf(before));

    QVERIFY(controller.undoLastRestore(m_device.get()));
    QVERIFY(finished.wait(60000));
    QVERIFY2(controller.getReport().value("complete").toBool(),
             qPrintable(controller.getReport().value("message").toString()));
    const ParameterSet undone = backUp(m_device.get(), m_dir.filePath("undone.json"));
    QCOMPARE(octetsOf(undone), octetsOf(before));
    // Done once: nothing more to undo, and the undo kept no set of its own.
    QCOMPARE(controller.getUndoDevice(), nullptr);
    QCOMPARE(QDir(controller.getKeepFolder()).entryList(QDir::Files).size(), 1);
    QVERIFY(!controller.undoLastRestore(m_device.get()));
}

void TestParameterSetEngine::comparisonsListAndMarkWhatDiffers()
{
    QVERIFY(startDemo());
    QTemporaryDir data;
    ParameterSetController controller(data.path());
    QSignalSpy finished(&controller, &ParameterSetController::finished);
    // The sensor file holds the IODD's defaults.
    QVERIFY(controller.compareWithDefaults(m_device.get()));
    QVERIFY(finished.wait(60000));
    QVERIFY2(controller.getReport().value("complete").toBool(),
             qPrintable(controller.getReport().value("message").toString()));
    QCOMPARE(controller.getMarkedEntries(), 0);

    const ParameterSet file = backUp(m_device.get(), m_dir.filePath("compare.json"));
    QVERIFY(file.save(m_dir.filePath("compare.json"), nullptr));
    // Averaging depth 8 becomes 16; switch point 2 (octets 3 to 5 of the record 204)
    // another distance.
    QCOMPARE(m_sensor->change(206, 0, QByteArray::fromHex("10")), uint16_t(0));
    QByteArray points = m_sensor->value(204);
    QCOMPARE(points.size(), 8);
    points.replace(3, 3,
                   QByteArray::fromHex(points.mid(3, 3) == "\x00\x03\xE8" ? "0003E9" : "0003E8"));
    QCOMPARE(m_sensor->change(204, 0, points), uint16_t(0));

    QVERIFY(controller.compareWithFile(m_device.get(),
                                       QUrl::fromLocalFile(m_dir.filePath("compare.json"))));
    QVERIFY(finished.wait(60000));
    const QVariantMap report = controller.getReport();
    QVERIFY(!report.value("complete").toBool());
    QStringList differences;
    for (const QVariant &line : report.value("parameters").toList()) {
        const QVariantMap parameter = line.toMap();
        if (parameter.value("status") == "differs") {
            differences << QStringLiteral("%1.%2 %3 -> %4")
                               .arg(parameter.value("index").toInt())
                               .arg(parameter.value("subindex").toInt())
                               .arg(parameter.value("expected").toString(),
                                    parameter.value("sensor").toString());
        }
    }
    qInfo() << differences;
    QCOMPARE(differences.size(), 2);
    QVERIFY(differences.contains("206.0 8 -> 16"));
    QVERIFY(differences.at(differences.indexOf("206.0 8 -> 16") == 0 ? 1 : 0).startsWith("204.2 "));
    QVERIFY(controller.getMarkedEntries() >= 2);
    const auto marked = [this](quint32 index) {
        QStringList texts;
        for (MenuEntry *entry : m_device->getIOLinkWrapper()->getMenuEntries()) {
            if (entry->getIndex() == index && !entry->getComparisonText().isEmpty()) {
                texts << entry->getComparisonText();
            }
        }
        return texts;
    };
    QVERIFY(marked(206).contains("In the file: 8"));
    QVERIFY(!marked(204).isEmpty());
    QVERIFY(marked(209).isEmpty());

    controller.clearComparison();
    QVERIFY(marked(206).isEmpty());
    QCOMPARE(controller.getMarkedEntries(), 0);

    // Against the defaults the same changes show, with the defaults on hover.
    QVERIFY(controller.compareWithDefaults(m_device.get()));
    QVERIFY(finished.wait(60000));
    QVERIFY(!controller.getReport().value("complete").toBool());
    QVERIFY(marked(206).contains("IODD default: 8"));
}

QTEST_MAIN(TestParameterSetEngine)
#include "tst_parametersetengine.moc"
