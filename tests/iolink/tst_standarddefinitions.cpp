// The built-in standard definition resources against the standard's facts tables, read with
// plain DOM code of its own so that a fault of the document model cannot hide one here.

#include "iodd/iodevicet.h"

#include <algorithm>
#include <cstring>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString resourceDir = QStringLiteral(":/iolink/standard/StandardDefinitions/");
const QString factsDir = QStringLiteral(PARVELLA_SHARED_DIR "/iolink-standard-facts/");

// A macro, not a function: QSKIP returns from the test function only where it is written.
#define REQUIRE_FACTS()                                                                            \
    do {                                                                                           \
        if (!QDir(factsDir).exists()) {                                                            \
            QSKIP("the IO-Link standard facts are not at hand");                                   \
        }                                                                                          \
    } while (false)

using Row = QHash<QString, QString>;

QString unescape(const QString &value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar c = value[++i];
            out += c == 't' ? QChar('\t') : c == 'r' ? QChar('\r') : c == 'n' ? QChar('\n') : c;
        } else {
            out += value[i];
        }
    }
    return out;
}

QList<Row> readTable(const QString &name)
{
    QFile file(factsDir + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList header = lines.value(0).split('\t');
    QList<Row> rows;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split('\t');
        Row row;
        for (int c = 0; c < header.size(); ++c)
            row.insert(header[c], unescape(cells.value(c)));
        rows.append(row);
    }
    return rows;
}

QDomDocument loadResource(const QString &name)
{
    QFile file(resourceDir + name);
    QDomDocument doc;
    QString error;
    int line = 0;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file, false, &error, &line))
        qWarning() << "cannot read" << file.fileName() << error << "line" << line;
    return doc;
}

QList<QDomElement> childElements(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> result;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        result.append(e);
    return result;
}

QDomElement childElement(const QDomElement &parent, const QString &tag)
{
    return parent.firstChildElement(tag);
}

QString textIdOf(const QDomElement &parent, const QString &tag)
{
    return childElement(parent, tag).attribute("textId");
}

// Attributes other than xsi:type as "name=value" words in name order, as the tables write them.
QStringList attributeWords(const QDomElement &e, const QStringList &skip = {"xsi:type"})
{
    QStringList words;
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; i < attrs.count(); ++i) {
        const QDomAttr a = attrs.item(i).toAttr();
        if (!skip.contains(a.name()))
            words << a.name() + '=' + a.value();
    }
    words.sort();
    return words;
}

QStringList sortedWords(const QString &text)
{
    QStringList words = text.split(' ', Qt::SkipEmptyParts);
    words.sort();
    return words;
}

// "value=textId|..." of the SingleValue children, "lower..upper=textId|..." of the ValueRanges.
QString singleValuesOf(const QDomElement &datatype)
{
    QStringList parts;
    for (const QDomElement &sv : childElements(datatype, "SingleValue"))
        parts << sv.attribute("value") + '=' + textIdOf(sv, "Name");
    return parts.join('|');
}

QString valueRangesOf(const QDomElement &datatype)
{
    QStringList parts;
    for (const QDomElement &vr : childElements(datatype, "ValueRange"))
        parts << vr.attribute("lowerValue") + ".." + vr.attribute("upperValue") + '=' +
                     textIdOf(vr, "Name");
    return parts.join('|');
}

QString recordItemsOf(const QDomElement &datatype)
{
    QStringList items;
    for (const QDomElement &item : childElements(datatype, "RecordItem")) {
        QString type;
        QString bitLength;
        const QDomElement ref = childElement(item, "DatatypeRef");
        if (!ref.isNull()) {
            type = "ref=" + ref.attribute("datatypeId");
        } else {
            type = childElement(item, "SimpleDatatype").attribute("xsi:type");
            bitLength = childElement(item, "SimpleDatatype").attribute("bitLength");
        }
        QString word = QStringList{item.attribute("subindex"), item.attribute("bitOffset"), type,
                                   bitLength, textIdOf(item, "Name")}
                           .join(':');
        if (item.hasAttribute("accessRightRestriction"))
            word += ":restrict=" + item.attribute("accessRightRestriction");
        items << word;
    }
    return items.join(' ');
}

QString recordItemInfosOf(const QDomElement &variable)
{
    QStringList infos;
    for (const QDomElement &info : childElements(variable, "RecordItemInfo"))
        infos << "sub" + info.attribute("subindex") + ':' +
                     attributeWords(info, {"subindex"}).join(':');
    return infos.join(' ');
}

QMap<QString, QString> textsOf(const QDomElement &language)
{
    QMap<QString, QString> texts;
    for (const QDomElement &t : childElements(language, "Text")) {
        if (texts.contains(t.attribute("id")))
            qWarning() << "text defined twice:" << t.attribute("id");
        texts.insert(t.attribute("id"), t.attribute("value"));
    }
    return texts;
}

// Every textId attribute below root, in document order.
QStringList textIdsUsed(const QDomElement &root)
{
    QStringList ids;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.hasAttribute("textId"))
            ids << e.attribute("textId");
        ids << textIdsUsed(e);
    }
    return ids;
}

QStringList undefined(const QStringList &ids, const QMap<QString, QString> &texts)
{
    QStringList missing;
    for (const QString &id : ids) {
        if (texts.value(id).isEmpty())
            missing << id;
    }
    return missing;
}

QMap<QString, QString> factTexts(const QString &table, const QString &source)
{
    QMap<QString, QString> texts;
    for (const Row &row : readTable(table)) {
        if (row["source"] == source)
            texts.insert(row["textId"], row["text"]);
    }
    return texts;
}

// An attribute the tables leave empty must be absent, one they fill must carry the same text.
void compareAttribute(const QDomElement &e, const QString &name, const QString &expected,
                      const QString &what)
{
    if (expected.isEmpty())
        QVERIFY2(!e.hasAttribute(name), qPrintable(what + ": unexpected " + name));
    else
        QVERIFY2(e.attribute(name) == expected,
                 qPrintable(what + ": " + name + " is \"" + e.attribute(name) + "\", expected \"" +
                            expected + '"'));
}

void compareOptionalText(const QDomElement &e, const QString &tag, const QString &expected,
                         const QString &what)
{
    if (expected.isEmpty())
        QVERIFY2(childElement(e, tag).isNull(), qPrintable(what + ": unexpected " + tag));
    else
        QCOMPARE(textIdOf(e, tag), expected);
}

} // namespace

class TestStandardDefinitions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resourcesHaveTheirRoots_data();
    void resourcesHaveTheirRoots();
    void referencedTextsAreDefined();
    void unitTextDocumentsCoverEveryUnit_data();
    void unitTextDocumentsCoverEveryUnit();
    void datatypesMatchFacts();
    void variablesMatchFacts();
    void errorTypesMatchFacts();
    void eventsMatchFacts();
    void unitsMatchFacts();
    void textsMatchFacts_data();
    void textsMatchFacts();
    void deviceResetHasItsGermanText();
    void documentInfoMatchesFacts();

private:
    QList<QDomDocument> m_documents;
    QDomElement m_std;
    QDomElement m_units;
    QHash<QString, QDomElement> m_textDocs;
};

void TestStandardDefinitions::initTestCase()
{
    IODeviceT::registerResources();
    m_documents << loadResource("IODD-StandardDefinitions1.1.xml")
                << loadResource("IODD-StandardUnitDefinitions1.1.xml");
    m_std = m_documents[0].documentElement();
    m_units = m_documents[1].documentElement();
    for (const QString lang : {"de", "fr"}) {
        for (const QString kind : {"StandardDefinitions", "StandardUnitDefinitions"}) {
            const QString name = "IODD-" + kind + "1.1-" + lang + ".xml";
            m_documents << loadResource(name);
            m_textDocs.insert(name, m_documents.last().documentElement());
        }
    }
}

void TestStandardDefinitions::resourcesHaveTheirRoots_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("language");
    QTest::newRow("standard") << "IODD-StandardDefinitions1.1.xml"
                              << "IODDStandardDefinitions"
                              << "";
    QTest::newRow("units") << "IODD-StandardUnitDefinitions1.1.xml"
                           << "IODDStandardUnitDefinitions"
                           << "";
    for (const QString lang : {"de", "fr"}) {
        QTest::addRow("standard %s", qPrintable(lang))
            << "IODD-StandardDefinitions1.1-" + lang + ".xml"
            << "ExternalTextDocument" << lang;
        QTest::addRow("units %s", qPrintable(lang))
            << "IODD-StandardUnitDefinitions1.1-" + lang + ".xml"
            << "ExternalTextDocument" << lang;
    }
}

void TestStandardDefinitions::resourcesHaveTheirRoots()
{
    QFETCH(QString, file);
    QFETCH(QString, root);
    QFETCH(QString, language);

    const QDomDocument doc = loadResource(file);
    QCOMPARE(doc.documentElement().tagName(), root);
    QCOMPARE(doc.elementsByTagName(root).count(), 1);
    // One DocumentInfo, text block and Stamp each: the language switch exchanges the entries
    // of these three slots in parallel.
    QCOMPARE(childElements(doc.documentElement(), "DocumentInfo").size(), 1);
    QCOMPARE(childElements(doc.documentElement(), "Stamp").size(), 1);
    const QDomElement info = childElement(doc.documentElement(), "DocumentInfo");
    QVERIFY(!info.attribute("version").isEmpty());
    QVERIFY(!info.attribute("releaseDate").isEmpty());

    if (language.isEmpty()) {
        // The main files carry English only, as one primary language.
        const QDomElement collection =
            childElement(doc.documentElement(), "ExternalTextCollection");
        QCOMPARE(childElements(collection, "PrimaryLanguage").size(), 1);
        QCOMPARE(childElement(collection, "PrimaryLanguage").attribute("xml:lang"), QString("en"));
        QVERIFY(childElements(collection, "Language").isEmpty());
    } else {
        const QList<QDomElement> languages = childElements(doc.documentElement(), "Language");
        QCOMPARE(languages.size(), 1);
        QCOMPARE(languages[0].attribute("xml:lang"), language);
        QVERIFY(!childElements(languages[0], "Text").isEmpty());
    }
}

void TestStandardDefinitions::referencedTextsAreDefined()
{
    const QMap<QString, QString> en =
        textsOf(childElement(childElement(m_std, "ExternalTextCollection"), "PrimaryLanguage"));
    const QStringList references = textIdsUsed(m_std);
    QVERIFY(references.size() > 100);
    QCOMPARE(undefined(references, en), QStringList());
    for (const char *lang : {"de", "fr"}) {
        const QDomElement doc =
            m_textDocs.value(QString("IODD-StandardDefinitions1.1-%1.xml").arg(lang));
        const QMap<QString, QString> texts = textsOf(childElement(doc, "Language"));
        QCOMPARE(undefined(references, texts), QStringList());
        QCOMPARE(QSet<QString>(texts.keyBegin(), texts.keyEnd()),
                 QSet<QString>(en.keyBegin(), en.keyEnd()));
    }
    const QStringList unitReferences = textIdsUsed(m_units);
    QVERIFY(unitReferences.size() > 100);
    QCOMPARE(undefined(unitReferences,
                       textsOf(childElement(childElement(m_units, "ExternalTextCollection"),
                                            "PrimaryLanguage"))),
             QStringList());
}

void TestStandardDefinitions::unitTextDocumentsCoverEveryUnit_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << "de";
    QTest::newRow("fr") << "fr";
}

void TestStandardDefinitions::unitTextDocumentsCoverEveryUnit()
{
    QFETCH(QString, language);
    const QMap<QString, QString> english =
        textsOf(childElement(childElement(m_units, "ExternalTextCollection"), "PrimaryLanguage"));
    const QDomElement doc =
        m_textDocs.value("IODD-StandardUnitDefinitions1.1-" + language + ".xml");
    const QMap<QString, QString> texts = textsOf(childElement(doc, "Language"));
    QCOMPARE(QSet<QString>(texts.keyBegin(), texts.keyEnd()),
             QSet<QString>(english.keyBegin(), english.keyEnd()));

    int translated = 0;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
        translated += it.value() != english.value(it.key());
    }
    // Most SI names compose in both languages; customary units keep their English names.
    QVERIFY2(translated > texts.size() / 2, qPrintable(QString::number(translated)));
}

void TestStandardDefinitions::datatypesMatchFacts()
{
    REQUIRE_FACTS();
    const QList<QDomElement> datatypes =
        childElements(childElement(m_std, "DatatypeCollection"), "Datatype");
    const QList<Row> rows = readTable("datatypes.tsv");
    QCOMPARE(datatypes.size(), rows.size());
    for (const Row &row : rows) {
        const auto found =
            std::find_if(datatypes.begin(), datatypes.end(),
                         [&](const QDomElement &e) { return e.attribute("id") == row["id"]; });
        QVERIFY2(found != datatypes.end(), qPrintable(row["id"]));
        compareAttribute(*found, "xsi:type", row["xsi_type"], row["id"]);
        compareAttribute(*found, "bitLength", row["bitLength"], row["id"]);
        compareAttribute(*found, "fixedLength", row["fixedLength"], row["id"]);
        QCOMPARE(singleValuesOf(*found), row["single_values"]);
        QCOMPARE(valueRangesOf(*found), row["value_ranges"]);
    }
}

void TestStandardDefinitions::variablesMatchFacts()
{
    REQUIRE_FACTS();
    const QList<QDomElement> variables =
        childElements(childElement(m_std, "VariableCollection"), "Variable");
    const QList<Row> rows = readTable("variables.tsv");
    QCOMPARE(variables.size(), rows.size());
    for (const Row &row : rows) {
        const QString id = row["id"];
        const auto found =
            std::find_if(variables.begin(), variables.end(),
                         [&](const QDomElement &e) { return e.attribute("id") == id; });
        QVERIFY2(found != variables.end(), qPrintable(id));
        const QDomElement v = *found;
        for (const char *name : {"index", "accessRights", "defaultValue", "dynamic",
                                 "excludedFromDataStorage", "modifiesOtherVariables", "mandatory"})
            compareAttribute(v, name, row[name], id);
        QCOMPARE(textIdOf(v, "Name"), row["nameTextId"]);
        compareOptionalText(v, "Description", row["descriptionTextId"], id);
        QCOMPARE(recordItemInfosOf(v), row["record_item_info"]);

        const QString datatype = row["datatype"];
        if (datatype.startsWith("DatatypeRef:")) {
            QVERIFY2(childElement(v, "Datatype").isNull(), qPrintable(id));
            QCOMPARE(childElement(v, "DatatypeRef").attribute("datatypeId"),
                     datatype.mid(int(strlen("DatatypeRef:"))));
            continue;
        }
        QVERIFY2(childElement(v, "DatatypeRef").isNull(), qPrintable(id));
        const QDomElement d = childElement(v, "Datatype");
        QStringList words = datatype.split(' ');
        QCOMPARE(d.attribute("xsi:type"), words.takeFirst());
        words.sort();
        QCOMPARE(attributeWords(d), words);
        QCOMPARE(singleValuesOf(d), row["single_values"]);
        QCOMPARE(valueRangesOf(d), row["value_ranges"]);
        QCOMPARE(recordItemsOf(d), row["record_items"]);

        const QList<QDomElement> elements = childElements(d, "SimpleDatatype");
        if (row["array"].isEmpty()) {
            QVERIFY2(elements.isEmpty(), qPrintable(id));
            continue;
        }
        // "count=64 element=OctetStringT fixedLength=3": the words after element= are its
        // attributes
        QStringList arrayWords = row["array"].split(' ');
        const int at = arrayWords.indexOf(QRegularExpression("^element=.*"));
        QVERIFY(at >= 0);
        QCOMPARE(elements.size(), 1);
        QCOMPARE(elements[0].attribute("xsi:type"), arrayWords[at].mid(int(strlen("element="))));
        QCOMPARE(attributeWords(elements[0]), sortedWords(arrayWords.mid(at + 1).join(' ')));
        QVERIFY(arrayWords.mid(0, at).contains("count=" + d.attribute("count")));
    }
}

void TestStandardDefinitions::errorTypesMatchFacts()
{
    REQUIRE_FACTS();
    const QList<QDomElement> errors =
        childElements(childElement(m_std, "ErrorTypeCollection"), "ErrorType");
    const QList<Row> rows = readTable("errortypes.tsv");
    QCOMPARE(errors.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        const QDomElement &e = errors[i];
        QCOMPARE(e.attribute("code"), row["code"]);
        QCOMPARE(e.attribute("additionalCode"), row["additionalCode"]);
        QCOMPARE(e.attribute("code").toUInt() * 256 + e.attribute("additionalCode").toUInt(),
                 row["code_hex"].toUInt(nullptr, 16));
        QCOMPARE(textIdOf(e, "Name"), row["nameTextId"]);
        compareOptionalText(e, "Description", row["descriptionTextId"], row["code_hex"]);
    }
}

void TestStandardDefinitions::eventsMatchFacts()
{
    REQUIRE_FACTS();
    const QList<QDomElement> events =
        childElements(childElement(m_std, "EventCollection"), "Event");
    const QList<Row> rows = readTable("events.tsv");
    QCOMPARE(events.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        const QDomElement &e = events[i];
        QCOMPARE(e.attribute("code"), row["code"]);
        QCOMPARE(e.attribute("code").toUInt(), row["code_hex"].toUInt(nullptr, 16));
        QCOMPARE(e.attribute("type"), row["type"]);
        QCOMPARE(textIdOf(e, "Name"), row["nameTextId"]);
        compareOptionalText(e, "Description", row["descriptionTextId"], row["code_hex"]);
    }
}

void TestStandardDefinitions::unitsMatchFacts()
{
    REQUIRE_FACTS();
    const QList<QDomElement> units = childElements(childElement(m_units, "UnitCollection"), "Unit");
    const QList<Row> rows = readTable("units.tsv");
    QCOMPARE(units.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        compareAttribute(units[i], "code", row["code"], "unit");
        compareAttribute(units[i], "abbr", row["abbr"], row["code"]);
        compareAttribute(units[i], "textId", row["textId"], row["code"]);
    }
}

void TestStandardDefinitions::textsMatchFacts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("file");
    QTest::newRow("standard en") << "texts-en.tsv"
                                 << "std"
                                 << "";
    QTest::newRow("units en") << "texts-en.tsv"
                              << "unit"
                              << "";
    QTest::newRow("standard de") << "texts-de.tsv"
                                 << "std"
                                 << "IODD-StandardDefinitions1.1-de.xml";
    QTest::newRow("standard fr") << "texts-fr.tsv"
                                 << "std"
                                 << "IODD-StandardDefinitions1.1-fr.xml";
}

void TestStandardDefinitions::textsMatchFacts()
{
    QFETCH(QString, table);
    QFETCH(QString, source);
    QFETCH(QString, file);
    REQUIRE_FACTS();

    QDomElement language;
    if (!file.isEmpty())
        language = childElement(m_textDocs.value(file), "Language");
    else
        language =
            childElement(childElement(source == "std" ? m_std : m_units, "ExternalTextCollection"),
                         "PrimaryLanguage");
    const QMap<QString, QString> expected = factTexts(table, source);
    QVERIFY(!expected.isEmpty());
    const QMap<QString, QString> actual = textsOf(language);
    QCOMPARE(actual.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(actual.value(it.key(), "<missing " + it.key() + ">"), it.value());
}

void TestStandardDefinitions::deviceResetHasItsGermanText()
{
    const QString id = "STD_TN_SystemCommand_DeviceReset";
    const QString german =
        textsOf(childElement(m_textDocs.value("IODD-StandardDefinitions1.1-de.xml"), "Language"))
            .value(id);
    const QString english =
        textsOf(childElement(childElement(m_std, "ExternalTextCollection"), "PrimaryLanguage"))
            .value(id);
    QVERIFY(!german.isEmpty());
    QVERIFY(german != english);
    REQUIRE_FACTS();
    QCOMPARE(german, factTexts("texts-de.tsv", "std").value(id));
}

void TestStandardDefinitions::documentInfoMatchesFacts()
{
    REQUIRE_FACTS();
    QFile readme(factsDir + "README.md");
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // Rows of the facts' document table: | file (kind, language) | version | release date |
    int rows = 0;
    for (const QString &line : QString::fromUtf8(readme.readAll()).split('\n')) {
        const QStringList cells = line.split('|');
        if (cells.size() != 5 || !cells[1].trimmed().startsWith("IODD-"))
            continue;
        const QString file = cells[1].trimmed().section(' ', 0, 0);
        const QDomElement info = childElement(loadResource(file).documentElement(), "DocumentInfo");
        QCOMPARE(info.attribute("version"), cells[2].trimmed());
        QCOMPARE(info.attribute("releaseDate"), cells[3].trimmed());
        ++rows;
    }
    QCOMPARE(rows, 4);
}

QTEST_GUILESS_MAIN(TestStandardDefinitions)
#include "tst_standarddefinitions.moc"
