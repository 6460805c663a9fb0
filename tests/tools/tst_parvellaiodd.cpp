#include "tests/catalogue/ioddfixture.h"
#include "tests/catalogue/zipbuilder.h"
#include "tests/tools/hostileiodds.h"
#include "tests/tools/toolrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QList<QJsonObject> jsonLines(const QByteArray &out)
{
    QList<QJsonObject> objects;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty()) {
            objects << QJsonDocument::fromJson(line).object();
        }
    }
    return objects;
}

// The IODDs' objects of scan's output, without the folders' listings.
QList<QJsonObject> scannedIodds(const QByteArray &out)
{
    QList<QJsonObject> iodds;
    for (const QJsonObject &object : jsonLines(out)) {
        if (object.contains("path")) {
            iodds << object;
        }
    }
    return iodds;
}

QByteArray iodd(const QString &name, const QString &productId, const QString &date)
{
    IoddFixture fixture;
    fixture.productNameDefault = name;
    fixture.variants[0].productId = productId;
    fixture.releaseDate = date;
    return fixture.toXml();
}

} // namespace

class TestParvellaIodd : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(m_dir.filePath("A/old.xml"), iodd("old", "FX-1", "2021-05-01")));
        QVERIFY(writeFile(m_dir.filePath("B/new.XML"), iodd("new", "FX-1", "2022-03-01")));
        QVERIFY(writeFile(m_dir.filePath("B/fixture-fx-icon.png"), "png"));
        QVERIFY(writeFile(m_dir.filePath("broken.xml"), "<IODevice><Document"));
    }

    void scanPrintsTheCatalogueInScanOrder()
    {
        const ToolRun run = runTool({"scan", m_dir.path()});
        QCOMPARE(run.exitCode, 0);
        // Each folder's files once, before the first IODD of that folder.
        const QList<QJsonObject> all = jsonLines(run.out);
        QCOMPARE(all.size(), 6);
        QString folder;
        for (const QJsonObject &object : all) {
            if (!object.contains("path")) {
                QCOMPARE(object.keys(), QStringList({"files", "folder"}));
                QVERIFY(object.value("folder").toString() != folder);
                folder = object.value("folder").toString();
                continue;
            }
            QCOMPARE(object.value("folder").toString(), folder);
            QCOMPARE(QFileInfo(object.value("path").toString()).absolutePath(), folder);
        }
        QCOMPARE(all.at(0).value("folder").toString(), QDir(m_dir.filePath("B")).absolutePath());
        QCOMPARE(all.at(0).value("files").toArray().size(), 2);
        const QList<QJsonObject> lines = scannedIodds(run.out);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).value("productName").toString(), QStringLiteral("new"));
        QCOMPARE(lines.at(1).value("productName").toString(), QStringLiteral("old"));
        QCOMPARE(lines.at(2).value("path").toString(), m_dir.filePath("broken.xml"));
        QCOMPARE(lines.at(2).value("valid").toBool(), false);

        const QJsonObject first = lines.at(0);
        for (const char *key :
             {"path", "valid", "vendorName", "productName", "vendorId", "deviceId", "ioddVersion",
              "ioddReleaseDate", "vendorLogo", "variants", "folder"}) {
            QVERIFY2(first.contains(key), key);
        }
        QCOMPARE(first.value("valid").toBool(), true);
        QCOMPARE(first.value("vendorId").toInt(), 26);
        QCOMPARE(first.value("deviceId").toInt(), 4711);
        QCOMPARE(first.value("ioddReleaseDate").toString(), QStringLiteral("2022-03-01"));
        QCOMPARE(first.value("vendorLogo").toString(), QStringLiteral("Fixture-logo.png"));
        const QJsonArray variants = first.value("variants").toArray();
        QCOMPARE(variants.size(), 1);
        QCOMPARE(variants.at(0).toObject().value("productId").toString(), QStringLiteral("FX-1"));
        // Written "Fixture-FX-icon.png" in the IODD, found in lower case on disk.
        QCOMPARE(variants.at(0).toObject().value("icon").toString(),
                 m_dir.filePath("B/fixture-fx-icon.png"));

        // The fixtures' stamp holds 1, which no file sums to; the broken file has none.
        QCOMPARE(first.value("stamp").toString(), QStringLiteral("modified"));
        QCOMPARE(first.value("stampCrc").toObject().value("stored").toInt(), 1);
        QVERIFY(first.value("stampCrc").toObject().value("computed").toDouble() > 1);
        QCOMPARE(first.value("stampChecker").toObject(),
                 QJsonObject({{"name", "fixture"}, {"version", "1"}}));
        QCOMPARE(lines.at(2).value("stamp").toString(), QStringLiteral("none"));
        QVERIFY(lines.at(2).value("stampCrc").toObject().value("stored").isNull());
        QVERIFY(lines.at(2).value("stampCrc").toObject().value("computed").isNull());
        QVERIFY(lines.at(2).value("stampChecker").isNull());
    }

    void scanAndShowReportAnIntactStamp()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("intact.xml"), IoddFixture().toStampedXml()));
        const ToolRun scan = runTool({"scan", dir.path()});
        QCOMPARE(scan.exitCode, 0);
        const QJsonObject entry = scannedIodds(scan.out).value(0);
        QCOMPARE(entry.value("stamp").toString(), QStringLiteral("intact"));
        const QJsonObject crc = entry.value("stampCrc").toObject();
        QCOMPARE(crc.value("stored"), crc.value("computed"));

        const ToolRun show = runTool({"show", dir.filePath("intact.xml")});
        QCOMPARE(show.exitCode, 0);
        const QJsonObject shown = QJsonDocument::fromJson(show.out).object();
        QCOMPARE(shown.value("stamp").toString(), QStringLiteral("intact"));
        QCOMPARE(shown.value("stampCrc").toObject(), crc);
        QCOMPARE(shown.value("stampChecker").toObject().value("name").toString(),
                 QStringLiteral("fixture"));
    }

    // One JSON object per package; a refused one makes the exit code 2; the folder is the
    // program's stored one unless --into names another.
    void importUnpacksIntoTheFolder()
    {
        QTemporaryDir dir;
        ZipBuilder good;
        good.add("Fixture-FX-20210501-IODD1.1.xml", IoddFixture().toXml());
        good.add("Fixture-FX-pic.png", "png");
        QVERIFY(good.write(dir.filePath("good.zip")));
        ZipBuilder hostile;
        hostile.add("/etc/escaped.xml", IoddFixture().toXml());
        QVERIFY(hostile.write(dir.filePath("hostile.zip")));
        const QString into = dir.filePath("into");

        ToolRun run = runTool(
            {"import", dir.filePath("good.zip"), dir.filePath("hostile.zip"), "--into", into});
        QCOMPARE(run.exitCode, 2);
        QList<QJsonObject> lines = jsonLines(run.out);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).value("status").toString(), QStringLiteral("imported"));
        const QJsonObject iodd = lines.at(0).value("iodds").toArray().at(0).toObject();
        QCOMPARE(iodd.value("folder").toString(), into + "/Fixture-FX-20210501-IODD1.1");
        QCOMPARE(iodd.value("files").toArray(),
                 QJsonArray({"Fixture-FX-20210501-IODD1.1.xml", "Fixture-FX-pic.png"}));
        QCOMPARE(iodd.value("missingPictures").toArray(),
                 QJsonArray({"Fixture-logo.png", "Fixture-FX-icon.png"}));
        QCOMPARE(lines.at(1).value("status").toString(), QStringLiteral("refused"));
        QCOMPARE(lines.at(1).value("reason").toString(),
                 QStringLiteral("entry \"/etc/escaped.xml\" has an absolute path"));
        QVERIFY2(run.err.contains("1 of 2 packages refused or not imported"), run.err);
        QVERIFY(QFileInfo::exists(into + "/Fixture-FX-20210501-IODD1.1/Fixture-FX-pic.png"));

        run = runTool({"import", dir.filePath("good.zip"), "--into", into});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(jsonLines(run.out).value(0).value("status").toString(),
                 QStringLiteral("already there"));

        // The program's settings name the folder.
        const QString stored = dir.filePath("stored");
        {
            QSettings settings(QSettings::UserScope, "Norvane Messtechnik GmbH", "parvellaapp");
            settings.setValue("iodd/searchPath", stored);
        }
        run = runTool({"import", dir.filePath("good.zip")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFileInfo::exists(stored +
                                  "/Fixture-FX-20210501-IODD1.1/Fixture-FX-20210501-IODD1.1.xml"));

        run = runTool({"import", "--into", into});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("expects one or more ZIP files"), run.err);
    }

    void matchTakesTheNewestIodd()
    {
        ToolRun run = runTool({"match", m_dir.path(), "FX-1"});
        QCOMPARE(run.exitCode, 0);
        QJsonObject result = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(result.value("path").toString(), m_dir.filePath("B/new.XML"));
        QCOMPARE(result.value("matchCount").toInt(), 2);

        run = runTool({"match", m_dir.path(), "NOPE"});
        QCOMPARE(run.exitCode, 0);
        result = QJsonDocument::fromJson(run.out).object();
        QVERIFY(result.value("path").isNull());
        QCOMPARE(result.value("matchCount").toInt(), 0);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reason");
        const QString missing = m_dir.filePath("missing");
        const QString file = m_dir.filePath("broken.xml");
        QTest::newRow("scan missing folder")
            << QStringList{"scan", missing} << 2 << "no such folder";
        QTest::newRow("scan a file") << QStringList{"scan", file} << 2 << "not a folder";
        QTest::newRow("match missing folder")
            << QStringList{"match", missing, "FX-1"} << 2 << "no such folder";
        QTest::newRow("scan without folder") << QStringList{"scan"} << 1 << "expects one FOLDER";
        QTest::newRow("match without product")
            << QStringList{"match", m_dir.path()} << 1 << "expects FOLDER and PRODUCTID";
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);
        const ToolRun run = runTool(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(reason.toUtf8()), run.err);
    }

    // What an IODD asks for beyond reason is capped or refused, with a reason; the commands
    // end quickly with little memory (bench_hostileiodd has the figures).
    void hostileIoddsAreBounded()
    {
        if (demoIoddText().isEmpty()) {
            QSKIP("the demo IODD folder is not built");
        }
        QTemporaryDir dir;
        const QString digits = dir.filePath("digits/iodd.xml");
        const QString lengths = dir.filePath("lengths/iodd.xml");
        const QString counts = dir.filePath("counts/iodd.xml");
        const QString attributes = dir.filePath("attributes/iodd.xml");
        QVERIFY(writeFile(digits, hugeDigitsIodd()));
        QVERIFY(writeFile(lengths, hugeLengthsIodd()));
        QVERIFY(writeFile(counts, hugeCountsIodd()));
        QVERIFY(writeFile(attributes, hugeAttributesIodd()));

        // Display digits: at most what a double holds.
        ToolRun run = runTool({"menus", digits});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("\"digits\": 17"));
        QVERIFY(!run.out.contains("\"digits\": 100000"));

        // Lengths: as far as one ISDU and a 64-bit number go.
        run = runTool({"show", lengths});
        QCOMPARE(run.exitCode, 0);
        QHash<QString, QJsonObject> variables;
        for (const QJsonValue &variable :
             QJsonDocument::fromJson(run.out).object().value("variables").toArray()) {
            variables.insert(variable.toObject().value("id").toString(), variable.toObject());
        }
        QCOMPARE(variables.value("V_SwitchPoints").value("bitLength").toInt(), 232 * 8);
        QCOMPARE(variables.value("V_OperatingHours").value("bitLength").toInt(), 64);
        run = runTool({"sensorfile", lengths});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.size() < 64 * 1024, qPrintable(QString::number(run.out.size())));

        // Counts: every one of 30 000 variables has its entry; the array fits one ISDU.
        run = runTool({"menus", counts});
        QCOMPARE(run.exitCode, 0);
        const QByteArray numberEntry = "\"kind\": \"MenuEntryNumberEdit\"";
        QCOMPARE(run.out.count(numberEntry),
                 30000 + runTool({"menus", digits}).out.count(numberEntry));
        run = runTool({"show", counts});
        QCOMPARE(run.exitCode, 0);
        for (const QJsonValue &variable :
             QJsonDocument::fromJson(run.out).object().value("variables").toArray()) {
            if (variable.toObject().value("id").toString() == "V_HugeArray") {
                QCOMPARE(variable.toObject().value("recordItems").toArray().size(), 1);
            }
        }

        // Attributes: refused before the XML reader compares them pair by pair.
        for (const char *command : {"show", "menus", "sensorfile"}) {
            run = runTool({command, attributes});
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains("an element with more than 256 attributes at line"), run.err);
        }
        run = runTool({"scan", dir.filePath("attributes")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(scannedIodds(run.out).value(0).value("valid").toBool(true), false);
    }

    void helpExplainsBothCommands()
    {
        const ToolRun run = runTool({"--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("scan FOLDER"));
        QVERIFY(run.out.contains("match FOLDER PRODUCTID"));
        const ToolRun scanHelp = runTool({"scan", "--help"});
        QCOMPARE(scanHelp.exitCode, 0);
        // Says what "valid" means.
        QVERIFY(scanHelp.out.contains("valid (the quick scan found"));
        QVERIFY(run.out.contains("--verbose"));
    }
};

QTEST_GUILESS_MAIN(TestParvellaIodd)
#include "tst_parvellaiodd.moc"
