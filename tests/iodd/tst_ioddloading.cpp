/*
 * Checks how device descriptions and standard definitions load into an IODeviceT and how its texts
 * and units are then found by language. Most tests load fixture files and look texts up, switching
 * language by assigning the member of a document already loaded. The last two use the standard
 * definitions built into the program and skip themselves where the build has none. The built-in
 * set is read once and shared by later documents in the same process, so the order of these two
 * matters.
 */
#include "iodd/iodevicet.h"
#include "iodd/standarddefinitionset.h"
#include "ioddtestsupport.h"

#include <QtTest>

using namespace IoddTest;

namespace {

// Filled by capture() and emptied by loadCaptured before each load. It is a global because a Qt
// message handler is a plain function and gets no pointer to the caller's data.
QStringList captured;

// While installed, this handler replaces the usual output, so messages of other types are dropped
// and not printed.
void capture(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtInfoMsg) {
        captured << message;
    }
}

// Scans the tab-separated file and returns the second cell of the first row whose first cell is
// the id. A missing file and an unknown id both give an empty string, which the caller takes as
// nothing to compare with.
QString germanText(const QString &id)
{
    QFile file(QStringLiteral(PARVELLA_SHARED_DIR "/iolink-standard-facts/texts-de.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    while (!file.atEnd()) {
        const QStringList cells = QString::fromUtf8(file.readLine()).split('\t');
        if (cells.size() >= 2 && cells.at(0) == id) {
            return cells.at(1);
        }
    }
    return QString();
}

} // namespace

class TestIoddLoading : public QObject
{
    Q_OBJECT

private slots:
    void translate_data();
    void translate();
    void textsOfEachLanguageWhateverTheOrder_data();
    void textsOfEachLanguageWhateverTheOrder();
    void switchingTheLanguage();
    void translateUnit();
    void missingFileLeavesTheDocument();
    // Has to run before builtInStandardDefinitions, and Qt Test runs the slots in the order of
    // declaration. Were the built-in set already read by then, the first German load would log
    // nothing and the comparison with the expected lines would fail.
    void builtInSetIsReadOncePerLanguage();
    void builtInStandardDefinitions();
};

// The rows pin the order of the lookup: the device's text in the language, the standard text in
// the language, the device's primary text, then "failed". STD_TN_locked shows it: under "en" the
// device's own text wins, while under "de" the German standard text comes before the device's
// primary one.
void TestIoddLoading::translate_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");

    QTest::newRow("en device") << "en"
                               << "TI_ModeName"
                               << "Mode";
    QTest::newRow("en standard") << "en"
                                 << "STD_TN_SystemCommand_DeviceReset"
                                 << "Fixture reset";
    QTest::newRow("en device before standard") << "en"
                                               << "STD_TN_locked"
                                               << "Device's own locked";
    QTest::newRow("en nowhere") << "en"
                                << "TI_Nowhere"
                                << "failed";
    // An empty text counts as no text, so the result is the same as for an unknown id.
    QTest::newRow("en empty value") << "en"
                                    << "TI_Empty"
                                    << "failed";
    QTest::newRow("en first of two") << "en"
                                     << "TI_Twice"
                                     << "First";
    QTest::newRow("en empty id") << "en"
                                 << ""
                                 << "failed";
    QTest::newRow("de device") << "de"
                               << "TI_ModeName"
                               << "Betriebsart";
    QTest::newRow("de primary only") << "de"
                                     << "TI_OnlyPrimary"
                                     << "Only in the primary language";
    QTest::newRow("de standard") << "de"
                                 << "STD_TN_SystemCommand_DeviceReset"
                                 << "Fixture-Rücksetzen";
    QTest::newRow("de standard before primary") << "de"
                                                << "STD_TN_locked"
                                                << "Fixture gesperrt";
    // The English standard texts step in only for a language that has none at all, as "es" below.
    // German has its own, so an id missing there fails.
    QTest::newRow("de no English standard fallback") << "de"
                                                     << "STD_TN_V_VendorName"
                                                     << "failed";
    QTest::newRow("fr device primary") << "fr"
                                       << "TI_ModeName"
                                       << "Mode";
    QTest::newRow("fr standard") << "fr"
                                 << "STD_TN_SystemCommand_DeviceReset"
                                 << "Fixture remise à zéro";
    // A language without standard texts: the English ones answer, not whichever was read last.
    QTest::newRow("es standard") << "es"
                                 << "STD_TN_SystemCommand_DeviceReset"
                                 << "Fixture reset";
}

void TestIoddLoading::translate()
{
    QFETCH(QString, language);
    QFETCH(QString, id);
    QFETCH(QString, text);
    auto document = loadDevice(dataPath("device.xml"), language);
    QCOMPARE(document->translate(id), text);
}

void TestIoddLoading::textsOfEachLanguageWhateverTheOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("de fr") << "de fr";
    QTest::newRow("fr de") << "fr de";
}

// Loads the texts of two languages into one document in the row's order, then asks for each
// language in turn. The answer has to follow the language member, not the file read last.
void TestIoddLoading::textsOfEachLanguageWhateverTheOrder()
{
    QFETCH(QString, order);
    IODeviceT document;
    document.loadDocument(dataPath("std-definitions.xml"), IODeviceT::StandardDefinitions);
    for (const QString &code : order.split(' ')) {
        document.loadDocument(dataPath("std-definitions-" + code + ".xml"),
                              IODeviceT::StandardDefinitionTexts);
    }
    // No English text file is loaded, so "en" has to be answered from the definitions file itself.
    // German comes twice to show that switching away and back loses nothing.
    const QList<QPair<QString, QString>> expected = {{"de", "Fixture-Rücksetzen"},
                                                     {"fr", "Fixture remise à zéro"},
                                                     {"en", "Fixture reset"},
                                                     {"de", "Fixture-Rücksetzen"}};
    for (const auto &language : expected) {
        document.language = language.first;
        QCOMPARE(document.translate("STD_TN_SystemCommand_DeviceReset"), language.second);
    }
}

// The device is loaded once and then only the language member changes, so translate() has to
// choose among the loaded texts at each call.
void TestIoddLoading::switchingTheLanguage()
{
    auto document = loadDevice(dataPath("device.xml"), "de");
    QCOMPARE(document->translate("STD_TN_locked"), QString("Fixture gesperrt"));
    QCOMPARE(document->translate("TI_ModeName"), QString("Betriebsart"));
    document->language = "fr";
    QCOMPARE(document->translate("STD_TN_SystemCommand_DeviceReset"),
             QString("Fixture remise à zéro"));
    QCOMPARE(document->translate("TI_ModeName"), QString("Mode"));
    // Without a French device language the device's primary texts come first.
    QCOMPARE(document->translate("STD_TN_locked"), QString("Device's own locked"));
    document->language = "en";
    QCOMPARE(document->translate("STD_TN_locked"), QString("Device's own locked"));
    QCOMPARE(document->translate("STD_TN_SystemCommand_DeviceReset"), QString("Fixture reset"));
    // Texts resolved at load time keep the language of the load.
    QCOMPARE(findVariable(*document, "V_Mode")->name, QString("Betriebsart"));
}

// Units are looked up by the exact code, so a leading blank already misses. Unlike translate(),
// which answers "failed", a miss gives an empty string, and so does a document without unit
// definitions.
void TestIoddLoading::translateUnit()
{
    auto document = fixtureDocument("de");
    QCOMPARE(document->translateUnit("1001"), QString("°C"));
    QCOMPARE(document->translateUnit("1000"), QString("K"));
    QCOMPARE(document->translateUnit(""), QString());
    QCOMPARE(document->translateUnit("9999"), QString());
    QCOMPARE(document->translateUnit(" 1001"), QString());
    IODeviceT bare;
    QCOMPARE(bare.translateUnit("1001"), QString());
}

// The counts are taken before the failing load and compared after it, so a loader that cleared the
// document before opening the file would fail here. The file name does move on to the missing
// file, and loadError records the failure.
void TestIoddLoading::missingFileLeavesTheDocument()
{
    auto document = loadDevice(dataPath("device.xml"));
    const int variables = document->getVariables().size();
    const int events = document->eventList.size();
    document->loadDocument(dataPath("no-such-file.xml"), IODeviceT::DeviceIodd);
    QCOMPARE(document->fileName, dataPath("no-such-file.xml"));
    QCOMPARE(document->getVariables().size(), variables);
    QCOMPARE(document->eventList.size(), events);
    QCOMPARE(document->version, QString("V1.2.3"));
    QVERIFY(!document->loadError.isEmpty());
}

void TestIoddLoading::builtInSetIsReadOncePerLanguage()
{
    if (!QFile::exists(IODeviceT::resourcePath(IODeviceT::StandardDefinitions))) {
        QSKIP("the built-in standard definitions are not part of this build");
    }
    const QString folder = ":/iolink/standard/StandardDefinitions/";
    // Turns each step into the two lines logged for a file: the announcement and the confirmation.
    // The double quotes belong to the expected text, as QDebug puts them around a QString it
    // streams.
    auto lines = [&folder](const QList<QPair<QString, QString>> &steps) {
        QStringList expected;
        for (const auto &step : steps) {
            const QString path = '"' + folder + step.second + '"';
            expected << step.first + ' ' + path << "Loaded XML: " + path;
        }
        return expected;
    };
    // Clears the list, loads with capture() installed and puts the previous handler back before
    // returning, so that the comparisons that follow report as usual.
    auto loadCaptured = [](const QString &language) {
        captured.clear();
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        std::unique_ptr<IODeviceT> document(IODeviceT::loadStandardDefinitions(language));
        qInstallMessageHandler(previous);
        return document;
    };

    // The first document reads the definitions and its own language's texts, nothing else.
    const std::unique_ptr<IODeviceT> german = loadCaptured("de");
    QCOMPARE(
        captured,
        lines({{"Loading standard definitions XML:", "IODD-StandardDefinitions1.1.xml"},
               {"Loading standard unit definitions XML:", "IODD-StandardUnitDefinitions1.1.xml"},
               {"Loading standard definitions locale XML:", "IODD-StandardDefinitions1.1-de.xml"},
               {"Loading standard unit definitions locale XML:",
                "IODD-StandardUnitDefinitions1.1-de.xml"}}));
    // Later documents share what was read and read only a language new to the program.
    const std::unique_ptr<IODeviceT> german2 = loadCaptured("de");
    QCOMPARE(captured, QStringList());
    // Nothing is read for English, as its texts come with the definitions the first load already
    // read.
    const std::unique_ptr<IODeviceT> english = loadCaptured("en");
    QCOMPARE(captured, QStringList());
    const std::unique_ptr<IODeviceT> french = loadCaptured("fr");
    QCOMPARE(captured, lines({{"Loading standard definitions locale XML:",
                               "IODD-StandardDefinitions1.1-fr.xml"},
                              {"Loading standard unit definitions locale XML:",
                               "IODD-StandardUnitDefinitions1.1-fr.xml"}}));
    QVERIFY(german->standardDefinitions);
    for (const IODeviceT *other : {german2.get(), english.get(), french.get()}) {
        QCOMPARE(other->standardSet(), german->standardSet());
        QCOMPARE(other->standardDefinitions, german->standardDefinitions);
        QCOMPARE(other->unitDefinitions, german->unitDefinitions);
    }
    // The two entries are German and French; English adds none of its own.
    QCOMPARE(german->standardSet()->definitionTexts().size(), 2);
    QCOMPARE(german->standardSet()->unitDefinitionTexts().size(), 2);
}

void TestIoddLoading::builtInStandardDefinitions()
{
    if (!QFile::exists(IODeviceT::resourcePath(IODeviceT::StandardDefinitions))) {
        QSKIP("the built-in standard definitions are not part of this build");
    }
    std::unique_ptr<IODeviceT> document(IODeviceT::loadStandardDefinitions("de"));
    document->language = "de";
    QVERIFY(document->standardDefinitions);
    QVERIFY(document->unitDefinitions);
    QCOMPARE(document->translateUnit("1001"), QString("°C"));
    const QString german = document->translate("STD_TN_SystemCommand_DeviceReset");
    QVERIFY(german != "failed");
    const QString expected = germanText("STD_TN_SystemCommand_DeviceReset");
    if (!expected.isEmpty()) {
        QCOMPARE(german, expected);
    }
    document->language = "en";
    QVERIFY(document->translate("STD_TN_SystemCommand_DeviceReset") != german);

    // The standard variables a device names resolve against the built-in definitions.
    QTemporaryDir dir;
    // The device goes into the document that already holds the built-in definitions. The language
    // is "en" by now, so names stored by this load are English and can be compared with
    // translate() below.
    document->loadDocument(
        writeFile(dir, "device.xml",
                  deviceXml("<VariableCollection><StdVariableRef id=\"V_DetailedDeviceStatus\"/>"
                            "<StdVariableRef id=\"V_SystemCommand\"><StdSingleValueRef "
                            "value=\"128\"/><StdSingleValueRef value=\"130\"/><SingleValue "
                            "value=\"160\"/><SingleValue value=\"161\"/></StdVariableRef>"
                            "<StdVariableRef id=\"V_DeviceAccessLocks\"/></VariableCollection>")),
        IODeviceT::DeviceIodd);
    const QList<Variable *> variables = document->getVariables();
    QCOMPARE(variables.size(), 3);
    const Variable *status = variables.at(0);
    QCOMPARE(status->index, quint16(37));
    QCOMPARE(status->recordItems.size(), 64);
    // The items lie one after another, 24 bits each: the 64th begins at 63 * 24 = 1512, and 64 *
    // 24 = 1536 bits make the 192 octets checked below.
    QCOMPARE(status->recordItems.last()->bitOffset, 63u * 24);
    QCOMPARE(status->recordItems.last()->subindex, 0u);
    QCOMPARE(status->value->fixedLength, 192u);
    const Variable *command = variables.at(1);
    QStringList values;
    for (const SingleValueEntry *entry : command->datatype.singleValues) {
        values << valueText(&entry->value);
    }
    // 128 and 130 are picked from the standard variable by reference, 160 and 161 are the device's
    // own, and all four come out in document order.
    QCOMPARE(values, QStringList({"128", "130", "160", "161"}));
    QCOMPARE(command->datatype.singleValues.first()->name,
             document->translate("STD_TN_SystemCommand_DeviceReset"));
    QVERIFY(command->datatype.valueRanges.isEmpty());
    const Variable *locks = variables.at(2);
    QCOMPARE(locks->index, quint16(12));
    QCOMPARE(locks->recordItems.size(), 4);
    for (const myRecordItem *item : locks->recordItems) {
        QCOMPARE(item->value->code, 0u);
        QCOMPARE(item->datatype.singleValues.size(), 2);
    }
}

QTEST_GUILESS_MAIN(TestIoddLoading)
#include "tst_ioddloading.moc"
