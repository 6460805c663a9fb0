/*
 * Runs the tool's show command on fixture files and checks its exit code, its JSON output and its
 * error output. Each test calls show(), which starts the tool through runTool() and parses what it
 * wrote, then picks values out of the resulting object. Successful runs are checked for variables,
 * menus, process data and events, failing ones for an empty result and a message. The tests share
 * no state and can run in any order.
 */
#include "ioddtestsupport.h"
#include "tests/tools/toolrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace IoddTest;

namespace {

// json stays empty when the output is not a JSON object, which is what failures() looks for.
struct Run : ToolRun
{
    QJsonObject json;
};

Run show(const QStringList &args)
{
    Run run;
    // runTool() returns a plain ToolRun, so it is assigned to the base part alone; json is filled
    // from its output afterwards.
    static_cast<ToolRun &>(run) = runTool(QStringList("show") + args);
    run.json = QJsonDocument::fromJson(run.out).object();
    return run;
}

// Returns the first match. Without one the object is empty and its values read as "" or 0, so a
// missing id shows up as a failed comparison in the caller.
QJsonObject byId(const QJsonArray &array, const QString &id)
{
    for (const QJsonValue &value : array) {
        if (value.toObject().value("id").toString() == id) {
            return value.toObject();
        }
    }
    return QJsonObject();
}

} // namespace

class TestIoddShow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheResolvedDocument();
    void menusKeepDocumentOrder();
    void processDataAndEvents();
    void failures_data();
    void failures();
};

// A skip in initTestCase() skips all tests of the class, so none of them has to repeat this check.
void TestIoddShow::initTestCase()
{
    if (!QFile::exists(IODeviceT::resourcePath(IODeviceT::StandardDefinitions))) {
        QSKIP("the built-in standard definitions are not part of this build");
    }
}

void TestIoddShow::showsTheResolvedDocument()
{
    const Run run = show({dataPath("device.xml"), "--lang", "de"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.json.value("version").toString(), QString("V1.2.3"));
    QCOMPARE(run.json.value("language").toString(), QString("de"));
    // The default of -1 makes a missing or non-numeric loadMs fail.
    QVERIFY(run.json.value("loadMs").toInt(-1) >= 0);
    // Progress lines of the loader stay out of the way.
    QVERIFY2(!run.err.contains("Loading"), run.err.constData());

    const QJsonArray variables = run.json.value("variables").toArray();
    QStringList ids;
    for (const QJsonValue &value : variables) {
        ids << value.toObject().value("id").toString();
    }
    QCOMPARE(ids.mid(0, 3),
             QStringList({"V_VendorName", "V_SystemCommand", "V_DeviceAccessLocks"}));
    QCOMPARE(ids.last(), QString("V_Trend"));

    const QJsonObject mode = byId(variables, "V_Mode");
    QCOMPARE(mode.value("index").toInt(), 64);
    QCOMPARE(mode.value("type").toInt(), 1);
    QCOMPARE(mode.value("typeName").toString(), QString("UIntegerT"));
    QCOMPARE(mode.value("bitLength").toInt(), 16);
    QCOMPARE(mode.value("name").toString(), QString("Betriebsart"));
    // German was asked for, yet this text is English: without a German one the device's primary
    // text is used, as for "Mode two" below.
    QCOMPARE(mode.value("description").toString(), QString("Operating mode"));
    // No defaultValue: no default, whatever the single values; the last one is the initial value.
    QVERIFY(mode.value("default").isNull());
    QVERIFY(!mode.value("hasDefault").toBool());
    QCOMPARE(mode.value("value").toString(), QString("3"));
    QCOMPARE(byId(variables, "V_Count").value("default").toString(), QString("2"));
    QCOMPARE(mode.value("singleValues").toArray().size(), 3);
    QCOMPARE(mode.value("singleValues").toArray().at(1).toObject().value("name").toString(),
             QString("Mode two"));

    const QJsonObject setup = byId(variables, "V_Setup");
    const QJsonArray items = setup.value("recordItems").toArray();
    QCOMPARE(items.size(), 4);
    const QJsonObject trim = items.at(1).toObject();
    // subindex is a number here but a string in a menu reference, as menusKeepDocumentOrder()
    // shows.
    QCOMPARE(trim.value("subindex").toInt(), 2);
    QCOMPARE(trim.value("bitOffset").toInt(), 32);
    QCOMPARE(trim.value("accessRights").toString(), QString("ro"));
    QCOMPARE(trim.value("type").toInt(), 2);
    QCOMPARE(items.at(0).toObject().value("default").toString(), QString("7"));
    QVERIFY(items.at(0).toObject().value("hasDefault").toBool());

    const QJsonObject command = byId(variables, "V_SystemCommand");
    QCOMPARE(command.value("accessRights").toString(), QString("wo"));
    QVERIFY(command.value("modifiesOtherVariables").toBool());
    QCOMPARE(command.value("singleValues").toArray().size(), 4);
    QVERIFY(command.value("valueRanges").toArray().isEmpty());

    const QJsonObject temperature = byId(variables, "V_Temperature");
    // Limits, like defaults and values, are strings in the output. toString() on a JSON number
    // would give an empty string and fail the comparison.
    QCOMPARE(temperature.value("valueRanges").toArray().at(0).toObject().value("lower").toString(),
             QString("-40.5"));
    QVERIFY(temperature.value("dynamic").toBool());
}

void TestIoddShow::menusKeepDocumentOrder()
{
    const Run run = show({dataPath("device.xml")});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray menus = run.json.value("menus").toArray();
    QCOMPARE(menus.size(), 2);
    const QJsonObject main = menus.at(0).toObject();
    QCOMPARE(main.value("name").toString(), QString("Main"));
    const QJsonArray refs = main.value("refs").toArray();
    QStringList kinds;
    for (const QJsonValue &ref : refs) {
        kinds << ref.toObject().value("kind").toString();
    }
    // The mixed order is the point: grouped by kind, the two variables would stand together and
    // the menu would no longer be second.
    QCOMPARE(kinds, QStringList({"variable", "menu", "variable", "recordItem"}));
    const QJsonObject sub = refs.at(1).toObject();
    QCOMPARE(sub.value("menuId").toString(), QString("M_Sub"));
    QCOMPARE(sub.value("condition").toObject().value("value").toString(), QString("2"));
    QCOMPARE(refs.at(2).toObject().value("buttonValue").toString(), QString("128"));
    const QJsonObject item = refs.at(3).toObject();
    QCOMPARE(item.value("subindex").toString(), QString("2"));
    QCOMPARE(item.value("gradient").toString(), QString("0.5"));
    QCOMPARE(item.value("unitCode").toString(), QString("1001"));
    QCOMPARE(item.value("displayFormat").toString(), QString("Dec.2"));
    QCOMPARE(item.value("accessRightRestriction").toString(), QString("ro"));
    // A menu reference leaves the key out when it has no condition, whereas a process data entry
    // writes null, so the two are checked differently.
    QVERIFY(!refs.at(0).toObject().contains("condition"));

    const QJsonObject sets = run.json.value("menuSets").toObject();
    QCOMPARE(sets.value("observer").toObject().value("parameter").toString(), QString("M_Sub"));
    QCOMPARE(sets.value("maintenance").toObject().value("diagnosis").toString(), QString("M_Sub"));
    QCOMPARE(sets.value("specialist").toObject().value("observation").toString(), QString("M_Sub"));
}

void TestIoddShow::processDataAndEvents()
{
    // The language is one argument here and two in showsTheResolvedDocument(), so both spellings
    // of the option are covered.
    const Run run = show({dataPath("device.xml"), "--lang=fr"});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray processData = run.json.value("processData").toArray();
    QCOMPARE(processData.size(), 4);
    const QJsonObject a = processData.at(0).toObject();
    QCOMPARE(a.value("condition").toObject().value("variableId").toString(), QString("V_Mode"));
    const QJsonObject in = a.value("in").toObject();
    QCOMPARE(in.value("typeName").toString(), QString("RecordT"));
    QCOMPARE(in.value("bitLength").toInt(), 32);
    const QJsonArray items = in.value("recordItems").toArray();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).toObject().value("bitLength").toInt(), 24);
    QCOMPARE(items.at(1).toObject().value("typeName").toString(), QString("BooleanT"));
    QCOMPARE(a.value("out").toObject().value("id").toString(), QString("PDO_A"));
    // The second entry has no output data and the third no condition; both keys are still present,
    // as null.
    QVERIFY(processData.at(1).toObject().value("out").isNull());
    QVERIFY(processData.at(2).toObject().value("condition").isNull());

    const QJsonArray refs = run.json.value("processDataRefs").toArray();
    QCOMPARE(refs.size(), 1);
    const QJsonObject ref = refs.at(0).toObject();
    QCOMPARE(ref.value("processDataId").toString(), QString("PDI_A"));
    QCOMPARE(ref.value("info").toObject().value("unitCode").toString(), QString("1010"));
    QCOMPARE(ref.value("recordItemInfos").toArray().at(0).toObject().value("gradient").toString(),
             QString("0.1"));

    const QJsonArray events = run.json.value("events").toArray();
    QCOMPARE(events.size(), 7);
    QCOMPARE(events.at(0).toObject().value("code").toInt(), 36000);
    QCOMPARE(events.at(0).toObject().value("name").toString(), QString("Own event"));
    QCOMPARE(events.at(2).toObject().value("code").toInt(), 16384);
    QCOMPARE(events.at(2).toObject().value("type").toString(), QString("Error"));
    // The wording of this name is left open. The two checks only demand that a text was found,
    // "failed" being what translate() returns for an unknown id.
    QVERIFY(!events.at(2).toObject().value("name").toString().isEmpty());
    QVERIFY(events.at(2).toObject().value("name").toString() != "failed");
}

// Exit code 1 stands for arguments that do not fit, 2 for a single path that is given properly but
// cannot be shown as a device.
void TestIoddShow::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no file") << QStringList() << 1;
    QTest::newRow("two files") << QStringList({dataPath("device.xml"), dataPath("device.xml")})
                               << 1;
    // The loader itself takes "es" and falls back to English standard texts, but the tool refuses
    // the language.
    QTest::newRow("unknown language") << QStringList({dataPath("device.xml"), "--lang", "es"}) << 1;
    QTest::newRow("language without value") << QStringList({dataPath("device.xml"), "--lang"}) << 1;
    QTest::newRow("missing file") << QStringList({dataPath("missing.xml")}) << 2;
    QTest::newRow("folder") << QStringList({dataPath("")}) << 2;
    QTest::newRow("not a device") << QStringList({dataPath("std-units.xml")}) << 2;
}

// A failure must leave no JSON object on standard output, so that a caller reading it cannot
// mistake part of a result for a whole one. The reason goes to the error output under the
// command's name.
void TestIoddShow::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Run run = show(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.json.isEmpty());
    QVERIFY(run.err.contains("parvella-iodd show: "));
}

QTEST_GUILESS_MAIN(TestIoddShow)
#include "tst_ioddshow.moc"
