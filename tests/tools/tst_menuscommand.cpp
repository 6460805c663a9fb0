#include "toolrun.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString demoIodd =
    QStringLiteral(PARVELLA_SOURCE_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");
const QString corpusFolder = QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");

// One reference of a menu as the file writes it.
struct Reference
{
    QString tag; // VariableRef, RecordItemRef or MenuRef
    QString id;
    quint32 subindex = 0;
    int buttons = 0; // a VariableRef's Button children
};

struct FileMenu
{
    QString id;
    QList<Reference> refs;
};

// The menus of the MenuCollection with their references in file order, read independently of
// the program's reader.
QList<FileMenu> readMenus(const QString &path)
{
    QFile file(path);
    QList<FileMenu> menus;
    if (!file.open(QIODevice::ReadOnly)) {
        return menus;
    }
    QXmlStreamReader xml(&file);
    QStringList stack;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const QString parent = stack.isEmpty() ? QString() : stack.last();
            const QString grandParent = stack.size() < 2 ? QString() : stack.at(stack.size() - 2);
            if (name == "Menu" && parent == "MenuCollection") {
                menus.append({xml.attributes().value("id").toString(), {}});
            } else if (name == "Button" && parent == "VariableRef" && stack.size() >= 3 &&
                       stack.at(stack.size() - 3) == "MenuCollection") {
                ++menus.last().refs.last().buttons;
            } else if (parent == "Menu" && grandParent == "MenuCollection" &&
                       (name == "VariableRef" || name == "RecordItemRef" || name == "MenuRef")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                Reference ref{
                    name, attributes.value(name == "MenuRef" ? "menuId" : "variableId").toString(),
                    attributes.value("subindex").toUInt()};
                menus.last().refs.append(ref);
            }
            stack.append(name);
        } else if (xml.isEndElement()) {
            stack.removeLast();
        }
    }
    return menus;
}

struct Figures
{
    int references = 0;
    int entries = 0;
    int numberEditVariables = 0; // variable references a number edit makes usable
    int numberEditItems = 0;     // record item references a number edit makes usable
    int wholeRecords = 0;        // whole-record references shown item by item
    int wholeRecordEntries = 0;  // the item entries they give
    int numberEditsInRecords = 0;
    int undefined = 0;
};

// Every reference of every menu appears as its entry (a whole record as its items, in
// ascending subindex order) at its place; nothing else appears. Returns the mismatch, if any.
QString compareMenus(const QList<FileMenu> &fileMenus, const QJsonArray &menus, Figures *figures)
{
    if (fileMenus.size() != menus.size()) {
        return QStringLiteral("%1 menus in the file, %2 printed")
            .arg(fileMenus.size())
            .arg(menus.size());
    }
    for (int m = 0; m < menus.size(); ++m) {
        const QJsonObject menu = menus.at(m).toObject();
        if (menu.value("id").toString() != fileMenus.at(m).id) {
            return "menu " + fileMenus.at(m).id + " printed as " + menu.value("id").toString();
        }
        const QJsonArray entries = menu.value("entries").toArray();
        figures->entries += entries.size();
        int next = 0;
        for (const Reference &ref : fileMenus.at(m).refs) {
            if (ref.id.isEmpty()) {
                continue; // no entry for a reference without id
            }
            ++figures->references;
            const QString where =
                QStringLiteral("%1: %2 %3").arg(fileMenus.at(m).id, ref.tag, ref.id);
            if (next >= entries.size()) {
                return where + " is missing";
            }
            const QJsonObject entry = entries.at(next++).toObject();
            if (entry.value("id").toString() != ref.id) {
                return where + " printed as " + entry.value("id").toString();
            }
            const QString kind = entry.value("kind").toString();
            const qint64 subindex = entry.value("subindex").toVariant().toLongLong();
            if (ref.tag == "MenuRef" && kind != "MenuEntrySubMenu") {
                return where + " is a " + kind;
            }
            if (ref.tag == "RecordItemRef" && kind != "MenuEntryUndefined" &&
                subindex != ref.subindex) {
                return where + QStringLiteral(" has subindex %1").arg(subindex);
            }
            figures->undefined += kind == "MenuEntryUndefined";
            // Several Buttons: one command button each.
            for (int button = 1; button < ref.buttons; ++button) {
                if (next >= entries.size() ||
                    entries.at(next).toObject().value("kind").toString() !=
                        "MenuEntrySystemCommand") {
                    return where + QStringLiteral(" lacks the command of button %1").arg(button);
                }
                ++next;
            }
            if (ref.tag == "VariableRef" && subindex > 0) {
                // A whole record: its items follow with rising subindexes.
                ++figures->wholeRecords;
                ++figures->wholeRecordEntries;
                figures->numberEditsInRecords += kind == "MenuEntryNumberEdit";
                qint64 last = subindex;
                while (next < entries.size()) {
                    const QJsonObject item = entries.at(next).toObject();
                    const qint64 itemSubindex = item.value("subindex").toVariant().toLongLong();
                    if (item.value("id").toString() != ref.id ||
                        item.value("kind").toString() == "MenuEntrySubMenu" ||
                        itemSubindex <= last) {
                        break;
                    }
                    last = itemSubindex;
                    ++figures->wholeRecordEntries;
                    figures->numberEditsInRecords +=
                        item.value("kind").toString() == "MenuEntryNumberEdit";
                    ++next;
                }
            } else {
                (ref.tag == "VariableRef" ? figures->numberEditVariables
                                          : figures->numberEditItems) +=
                    kind == "MenuEntryNumberEdit";
            }
        }
        if (next != entries.size()) {
            return fileMenus.at(m).id +
                   QStringLiteral(": %1 entries more than references").arg(entries.size() - next);
        }
    }
    return QString();
}

QJsonObject runMenus(const QStringList &args, ToolRun *run)
{
    *run = runTool(QStringList{"menus"} + args);
    return QJsonDocument::fromJson(run->out).object();
}

QJsonObject findEntry(const QJsonObject &output, const QString &menuId, const QString &id,
                      qint64 subindex = 0)
{
    for (const QJsonValue &menu : output.value("menus").toArray()) {
        if (menu.toObject().value("id").toString() != menuId) {
            continue;
        }
        for (const QJsonValue &entry : menu.toObject().value("entries").toArray()) {
            const QJsonObject object = entry.toObject();
            if (object.value("id").toString() == id &&
                object.value("subindex").toVariant().toLongLong() == subindex) {
                return object;
            }
        }
    }
    return QJsonObject();
}

} // namespace

// parvella-iodd menus: the menus the program builds, on the demo IODD and the corpus.
class TestMenusCommand : public QObject
{
    Q_OBJECT

private slots:
    void demoMenusInFileOrder();
    void valuesGivenBySet();
    void namesWithoutTextAreNull();
    void tabsAndSyncReads();
    void usageErrors_data();
    void usageErrors();
    void everyCorpusIodd();
};

void TestMenusCommand::demoMenusInFileOrder()
{
    ToolRun run;
    const QJsonObject output = runMenus({demoIodd}, &run);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(output.value("language").toString(), QStringLiteral("en"));
    Figures figures;
    const QString mismatch =
        compareMenus(readMenus(demoIodd), output.value("menus").toArray(), &figures);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(figures.undefined, 0);

    const QJsonObject status = findEntry(output, "M_Diagnosis", "V_DetailedDeviceStatus");
    QCOMPARE(status.value("kind").toString(), QStringLiteral("MenuEntryArrayDisplay"));
    QCOMPARE(status.value("elements").toInt(), 64);
    QCOMPARE(status.value("index").toInt(), 37);
    const QJsonObject menu = output.value("menus").toArray().first().toObject();
    QCOMPARE(menu.value("id").toString(), QStringLiteral("M_Identification"));
    QVERIFY(menu.value("name").isString());
    for (const QJsonValue &entry : menu.value("entries").toArray()) {
        const QJsonObject object = entry.toObject();
        QVERIFY(object.contains("qmlFileName"));
        QVERIFY(object.contains("defaultValue"));
        QVERIFY(object.value("differsFromDefault").isBool());
        QVERIFY(object.value("description").isString());
        QVERIFY(!object.value("valid").toBool());
        if (object.value("kind").toString() == "MenuEntrySubMenu") {
            QVERIFY(object.value("index").isNull());
            QCOMPARE(object.value("menuId"), object.value("id"));
        }
    }
}

void TestMenusCommand::valuesGivenBySet()
{
    ToolRun run;
    QJsonObject output = runMenus({demoIodd, "--lang", "de"}, &run);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(output.value("language").toString(), QStringLiteral("de"));
    QJsonObject switching = findEntry(output, "M_Parameter", "M_SwitchingSignals");
    QCOMPARE(switching.value("visible").toBool(), false);

    output = runMenus(
        {demoIodd, "--set", "V_ProcessDataMapping=1", "--set", "V_VendorName=Norvane"}, &run);
    QCOMPARE(run.exitCode, 0);
    switching = findEntry(output, "M_Parameter", "M_SwitchingSignals");
    QCOMPARE(switching.value("visible").toBool(), true);
    const QJsonObject vendor = findEntry(output, "M_Identification", "V_VendorName");
    QCOMPARE(vendor.value("valid").toBool(), true);
    QCOMPARE(vendor.value("value").toString(), QStringLiteral("Norvane"));
}

void TestMenusCommand::namesWithoutTextAreNull()
{
    const QString fixture = QStringLiteral(PARVELLA_SOURCE_DIR "/tests/menus/data/menus.xml");
    ToolRun run;
    const QJsonObject output = runMenus({fixture}, &run);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(findEntry(output, "M_Main", "V_Count").value("name").isString());
    const QJsonObject slider = findEntry(output, "M_Main", "V_Setup", 2);
    QCOMPARE(slider.value("textId").toString(), QStringLiteral("TN_Setup_Level"));
    QVERIFY(slider.value("name").isNull());

    // show, too.
    const ToolRun show = runTool({"show", fixture});
    QCOMPARE(show.exitCode, 0);
    for (const QJsonValue &variable :
         QJsonDocument::fromJson(show.out).object().value("variables").toArray()) {
        const QJsonObject object = variable.toObject();
        if (object.value("id").toString() == "V_Setup") {
            QVERIFY(object.value("name").isNull());
        }
        if (object.value("id").toString() == "V_Count") {
            QCOMPARE(object.value("name").toString(), QStringLiteral("Count"));
        }
    }
    QVERIFY(!show.out.contains("\"failed\""));
}

// The menus the views get, from the IODD's own ids or its role menu sets, and the reads a
// synchronisation would make: the readable variables that an entry or condition references.
void TestMenusCommand::tabsAndSyncReads()
{
    ToolRun run;
    const QJsonObject output = runMenus({demoIodd}, &run);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(output.value("tabs").toObject(), (QJsonObject{{"M_Identification", "M_Identification"},
                                                           {"M_Parameter", "M_Parameter"},
                                                           {"M_Diagnosis", "M_Diagnosis"},
                                                           {"M_Quickstart", "M_Observation"},
                                                           {"M_SmartAdjust", "M_SmartAdjust"}}));

    QStringList ids;
    QList<qint64> indexes;
    for (const QJsonValue &read : output.value("syncReads").toArray()) {
        const QJsonObject object = read.toObject();
        QCOMPARE(object.keys(), (QStringList{"id", "index", "subindex"}));
        QCOMPARE(object.value("subindex").toInt(-1), 0);
        ids << object.value("id").toString();
        indexes << object.value("index").toVariant().toLongLong();
    }
    // Entries of the menus and the conditions of sub-menus and process data reference these.
    for (const char *id :
         {"V_VendorName", "V_ProductName", "V_ProcessDataMapping", "V_MeasurementQuality"}) {
        QVERIFY2(ids.contains(id), id);
    }
    // Write-only: never read.
    QVERIFY(!ids.contains("V_SystemCommand"));
    QCOMPARE(QSet<qint64>(indexes.begin(), indexes.end()).size(), indexes.size());
    QVERIFY(ids.indexOf("V_VendorName") < ids.indexOf("V_ProcessDataMapping"));
}

void TestMenusCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("no file") << QStringList() << 1 << "expects FILE";
    QTest::newRow("two files") << QStringList{demoIodd, "x.xml"} << 1 << "expects one FILE";
    QTest::newRow("bad language") << QStringList{demoIodd, "--lang", "it"} << 1
                                  << "--lang takes en, de or fr, not \"it\"";
    QTest::newRow("set without value") << QStringList{demoIodd, "--set"} << 1 << "--set";
    QTest::newRow("set of an unknown variable")
        << QStringList{demoIodd, "--set", "V_Nope=1"} << 1 << "V_Nope";
    QTest::newRow("missing file") << QStringList{"/nonexistent/file.xml"} << 2 << "file.xml";
}

void TestMenusCommand::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    ToolRun run;
    runMenus(args, &run);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

void TestMenusCommand::everyCorpusIodd()
{
    if (!QFileInfo(corpusFolder).isDir()) {
        QSKIP("no IODD corpus beside the project");
    }
    QStringList files;
    QDirIterator it(corpusFolder, {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    files.sort();
    QVERIFY(!files.isEmpty());
    Figures figures;
    int devices = 0;
    for (const QString &file : qAsConst(files)) {
        ToolRun run;
        const QJsonObject output = runMenus({file}, &run);
        const QList<FileMenu> fileMenus = readMenus(file);
        if (run.exitCode == 2 && fileMenus.isEmpty()) {
            continue; // a text document of another language, not a device IODD
        }
        QVERIFY2(run.exitCode == 0, qPrintable(file + ": " + run.err));
        QJsonParseError error;
        QJsonDocument::fromJson(run.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(file));
        const QString mismatch = compareMenus(fileMenus, output.value("menus").toArray(), &figures);
        QVERIFY2(mismatch.isEmpty(), qPrintable(file + ": " + mismatch));
        ++devices;
    }
    qInfo().noquote() << QStringLiteral(
                             "corpus: %1 device IODDs, %2 references, %3 entries; number edits "
                             "for %4 variable and %5 record item references; %6 whole records "
                             "as %7 item entries (%8 of them number edits); %9 undefined")
                             .arg(devices)
                             .arg(figures.references)
                             .arg(figures.entries)
                             .arg(figures.numberEditVariables)
                             .arg(figures.numberEditItems)
                             .arg(figures.wholeRecords)
                             .arg(figures.wholeRecordEntries)
                             .arg(figures.numberEditsInRecords)
                             .arg(figures.undefined);
}

QTEST_GUILESS_MAIN(TestMenusCommand)
#include "tst_menuscommand.moc"
