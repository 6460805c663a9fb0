#include "iodd/iodevicet.h"
#include "iodd/standardvariableids.h"
#include "iodd/variable.h"
#include "ioddtestsupport.h"

#include <QDirIterator>
#include <QXmlStreamReader>
#include <QtTest>

using namespace IoddTest;

namespace {

const QString corpusFolder = QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");

// What a plain streaming pass finds in a file, without any of the model's code.
struct Census
{
    int variables = 0;
    int menus = 0;
    int processData = 0;
    int events = 0;
    // Text ids with a non-empty text: of the primary language, and per other language.
    QSet<QString> primaryTexts;
    QHash<QString, QSet<QString>> languageTexts;
    bool schema101 = false;
    QStringList standardVariableIds;
};

Census takeCensus(const QString &path)
{
    Census census;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return census;
    }
    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(false);
    QStringList stack;
    QString language;
    const QString function = "IODevice/ProfileBody/DeviceFunction/";
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            stack.removeLast();
            continue;
        }
        if (!reader.isStartElement()) {
            continue;
        }
        const QString name = reader.name().toString();
        const QString parent = stack.join('/');
        stack << name;
        if (parent.isEmpty() && name == "IODevice") {
            census.schema101 =
                reader.attributes().value("xsi:schemaLocation").contains("IODD1.0.1");
        }
        if (parent == function + "VariableCollection" && name == "StdVariableRef") {
            census.standardVariableIds << reader.attributes().value("id").toString();
        }
        if (parent == function + "VariableCollection" &&
            QStringList(
                {"Variable", "StdVariableRef", "StdDirectParameterRef", "DirectParameterOverlay"})
                .contains(name)) {
            ++census.variables;
        } else if (parent == function + "UserInterface/MenuCollection" && name == "Menu") {
            ++census.menus;
        } else if (parent == function + "ProcessDataCollection" && name == "ProcessData") {
            ++census.processData;
        } else if (parent == function + "EventCollection" &&
                   (name == "Event" || name == "StdEventRef")) {
            ++census.events;
        } else if (parent == "IODevice/ExternalTextCollection") {
            language = name == "PrimaryLanguage" ? QString()
                                                 : reader.attributes().value("xml:lang").toString();
        } else if (parent.startsWith("IODevice/ExternalTextCollection/") && name == "Text" &&
                   !reader.attributes().value("value").isEmpty()) {
            const QString id = reader.attributes().value("id").toString();
            if (language.isNull()) {
                census.primaryTexts << id;
            } else {
                census.languageTexts[language] << id;
            }
        }
    }
    return census;
}

// The vendor files of the shared corpus (when it is there) and our own demo IODD.
QStringList corpusFiles()
{
    QStringList files;
    for (const QString &folder : {corpusFolder, QStringLiteral(PARVELLA_SOURCE_DIR "/demo")}) {
        QDirIterator it(folder, {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
        QStringList found;
        while (it.hasNext()) {
            found << it.next();
        }
        found.sort();
        files << found;
    }
    return files;
}

bool haveBuiltInDefinitions()
{
    return QFile::exists(IODeviceT::resourcePath(IODeviceT::StandardDefinitions));
}

std::unique_ptr<IODeviceT> standardDocument(const QString &language)
{
    if (haveBuiltInDefinitions()) {
        std::unique_ptr<IODeviceT> document(IODeviceT::loadStandardDefinitions(language));
        document->language = language;
        return document;
    }
    return fixtureDocument(language);
}

} // namespace

class TestIoddCorpus : public QObject
{
    Q_OBJECT

private slots:
    void everyFileLoads_data();
    void everyFileLoads();
    void standardTextsTranslate_data();
    void standardTextsTranslate();
    void schema101StandardVariablesResolve();
};

void TestIoddCorpus::everyFileLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("language");
    for (const QString &path : corpusFiles()) {
        for (const QString language : {"en", "de", "fr"}) {
            QTest::newRow(qPrintable(QFileInfo(path).fileName() + ' ' + language))
                << path << language;
        }
    }
}

void TestIoddCorpus::everyFileLoads()
{
    QFETCH(QString, path);
    QFETCH(QString, language);
    const Census census = takeCensus(path);
    std::unique_ptr<IODeviceT> document = standardDocument(language);
    document->loadDocument(path, IODeviceT::DeviceIodd);

    QCOMPARE(document->getVariables().size(), census.variables);
    QCOMPARE(document->deviceFunction()
                 ->userInterface.last()
                 ->menuCollection.last()
                 ->menu.items()
                 .size(),
             census.menus);
    QCOMPARE(document->deviceFunction()->processDataCollection.last()->processData.items().size(),
             census.processData);
    QCOMPARE(document->eventList.size(), census.events);

    for (const QString &id : census.primaryTexts) {
        QVERIFY2(document->translate(id) != "failed", qPrintable(id));
    }
    for (auto it = census.languageTexts.cbegin(); it != census.languageTexts.cend(); ++it) {
        if (it.key().contains(language)) {
            for (const QString &id : it.value()) {
                QVERIFY2(document->translate(id) != "failed", qPrintable(id));
            }
        }
    }
}

void TestIoddCorpus::standardTextsTranslate_data()
{
    QTest::addColumn<QString>("language");
    for (const QString language : {"en", "de", "fr"}) {
        QTest::newRow(qPrintable(language)) << language;
    }
}

void TestIoddCorpus::standardTextsTranslate()
{
    QFETCH(QString, language);
    if (!haveBuiltInDefinitions()) {
        QSKIP("the built-in standard definitions are not part of this build");
    }
    std::unique_ptr<IODeviceT> document = standardDocument(language);
    const PrimaryLanguageT *english =
        document->standardDefinitions->externalTextCollection.last()->primaryLanguage.last();
    QVERIFY(english->text.size() > 1);
    for (const TextDefinitionT *text : english->text.items()) {
        QVERIFY2(document->translate(text->id.value) != "failed", qPrintable(text->id.value));
    }
}

// Files of schema 1.0.1 name some standard variables by their old names; every one of their
// standard references must still resolve, under the name the rest of the program looks for.
void TestIoddCorpus::schema101StandardVariablesResolve()
{
    if (!QDir(corpusFolder).exists()) {
        QSKIP("the IODD corpus is not in the shared folder");
    }
    if (!haveBuiltInDefinitions()) {
        QSKIP("the built-in standard definitions are not part of this build");
    }
    int files = 0;
    int renamed = 0;
    for (const QString &path : corpusFiles()) {
        const Census census = takeCensus(path);
        if (!census.schema101) {
            continue;
        }
        ++files;
        std::unique_ptr<IODeviceT> document = standardDocument("en");
        document->loadDocument(path, IODeviceT::DeviceIodd);
        QSet<QString> resolved;
        for (const Variable *variable : document->getVariables()) {
            resolved << variable->id;
        }
        for (const QString &id : census.standardVariableIds) {
            const QString current = currentStandardVariableId(id);
            renamed += current != id;
            QVERIFY2(resolved.contains(current),
                     qPrintable(QFileInfo(path).fileName() + ": " + id));
        }
    }
    qInfo("%d files of schema 1.0.1, %d renamed standard references", files, renamed);
    QVERIFY(files > 0);
    QVERIFY(renamed > 0);
}

QTEST_GUILESS_MAIN(TestIoddCorpus)
#include "tst_ioddcorpusload.moc"
