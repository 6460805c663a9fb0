// The demo IODD is a hand-written source file: these checks keep it self-consistent (every
// reference resolves, every text exists in three languages, records fit their bit lengths), keep
// its process data layout where the decoding tests expect it, and keep it offering every kind
// of menu entry. They read the XML with plain DOM code, independent of the document model.

#include "iodd/iodevicet.h"

#include <functional>

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

// The name contains the digits of the release date, and identityIsCompleteForTheCatalogue()
// compares them with DocumentInfo, so the two have to change together.
const QString demoFile = QStringLiteral("Norvane-SmartSensor-20261222-IODD1.1.xml");
// Must stay below demoFile: the constants of one source file are initialised in the order of their
// definition, and this one reads the other.
const QString sourcePath = QStringLiteral(PARVELLA_SOURCE_DIR "/demo/") + demoFile;
const QString builtDir = QStringLiteral(PARVELLA_BINARY_DIR "/demo/");
const QString standardDir = QStringLiteral(":/iolink/standard/StandardDefinitions/");

// Problems are reported as a warning with the parser's message, line and column, not as a test
// failure. A file that cannot be opened leaves the document null, so the caller has to check the
// result.
QDomDocument load(const QString &path, bool namespaces = false)
{
    QFile file(path);
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    if (!file.open(QIODevice::ReadOnly) ||
        !doc.setContent(&file, namespaces, &error, &line, &column))
        qWarning().noquote() << "cannot read" << path << error << line << column;
    return doc;
}

// Looks at direct children only, unlike descendants(). This matters for datatypes: the SingleValue
// elements inside a record's items must not be counted as values of the record itself.
QList<QDomElement> elements(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> result;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        result.append(e);
    return result;
}

QDomElement path(QDomElement e, const QStringList &tags)
{
    // A missing step gives a null element, and looking for a child of a null element gives null
    // again, so a broken path ends as one null result without checks on the way.
    for (const QString &tag : tags)
        e = e.firstChildElement(tag);
    return e;
}

// All descendants with the tag ("*" for every element), in document order.
QList<QDomElement> descendants(const QDomElement &root, const QString &tag)
{
    QList<QDomElement> result;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (tag == "*" || e.tagName() == tag)
            result.append(e);
        // An element is added before its own descendants, which gives document order. The root
        // itself is not part of the result.
        result.append(descendants(e, tag));
    }
    return result;
}

QMap<QString, QDomElement> byAttribute(const QList<QDomElement> &list, const QString &attribute)
{
    QMap<QString, QDomElement> map;
    // A later element with the same attribute value replaces the earlier one, so duplicates vanish
    // in the map. That is why idsAndIndexesAreUnique() checks the ids on the document itself.
    for (const QDomElement &e : list)
        map.insert(e.attribute(attribute), e);
    return map;
}

QSet<QString> textIds(const QDomElement &language)
{
    QSet<QString> ids;
    for (const QDomElement &t : elements(language, "Text")) {
        // A text without a value counts as missing. textsExistInEveryLanguage() relies on this: an
        // empty or repeated entry makes the set smaller than the number of Text elements.
        if (!t.attribute("value").isEmpty())
            ids.insert(t.attribute("id"));
    }
    return ids;
}

// Reads a field the IO-Link way: bit offset 0 is the least significant bit of the last octet.
qint64 readField(const QByteArray &frame, int bitOffset, int bitLength, bool isSigned)
{
    // Collects the bits from the highest to the lowest. In the frame 00123405 a field of 16 bits
    // at offset 8 starts with position 23, which is the top bit of octet 1 (12), and ends with
    // position 8, the lowest bit of octet 2 (34), giving 0x1234. The field has to lie within the
    // frame.
    quint64 value = 0;
    for (int bit = bitLength - 1; bit >= 0; --bit) {
        const int position = bitOffset + bit;
        const int octet = frame.size() - 1 - position / 8;
        value = (value << 1) | ((quint8(frame.at(octet)) >> (position % 8)) & 1u);
    }
    // Two's complement: if the top bit of the field is set, 2 to the power of bitLength is taken
    // off. For 24 bits, FFFFF6 is 16777206, and 16777206 - 16777216 gives -10.
    if (isSigned && (value >> (bitLength - 1)) & 1u)
        return qint64(value) - (qint64(1) << bitLength);
    return qint64(value);
}

// What the menus need to know of one variable or record item.
struct ValueInfo
{
    // Stays false when the id, the subindex or the datatype cannot be resolved;
    // referencesResolve() turns that into a failure.
    bool found = false;
    QString access;
    QString type;
    // Equals the length of singleValueTexts; code that changes the list has to update the number
    // as well, as variableInfo() does.
    int singleValues = 0;
    bool hasValueRange = false;
    int bitLength = 0;
    QStringList singleValueTexts;
};

} // namespace

// The tests share the documents and lookup maps that initTestCase() fills once, and only read them
// afterwards. The helpers build on each other: datatypeOfVariable() finds a datatype in the device
// file or the standard, simpleInfo() summarises it, and variableInfo() and recordItemInfo() add
// what the reference or the item changes.
class TestDemoIodd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isWellFormedWithNamespaces();
    void identityIsCompleteForTheCatalogue();
    void picturesAreBuilt_data();
    void picturesAreBuilt();
    void textsExistInEveryLanguage();
    void idsAndIndexesAreUnique();
    void referencesResolve();
    void recordsFitTheirBitLengths();
    void systemCommandButtonsAreCommands();
    void processDataDecodesUnderItsConditions_data();
    void processDataDecodesUnderItsConditions();
    void menusOfferEveryEntryKind();

private:
    QDomElement datatypeById(const QString &id) const;
    ValueInfo simpleInfo(const QDomElement &datatype) const;
    ValueInfo variableInfo(const QString &id) const;
    ValueInfo recordItemInfo(const QString &id, int subindex) const;
    QList<QDomElement> recordItemsOf(const QString &variableId) const;
    QDomElement standardVariable(const QString &id) const;
    QDomElement datatypeOfVariable(const QString &id) const;
    int itemBitLength(const QDomElement &item) const;

    // Loaded without namespace processing, so prefixed attributes are read under their full names,
    // such as xsi:type and xml:lang.
    QDomDocument m_doc;
    QDomDocument m_std;
    QDomDocument m_units;
    QDomElement m_function;
    // The maps hold handles to nodes of the loaded documents, not deep copies, so parentNode() and
    // child lookups still work on their values.
    QMap<QString, QDomElement> m_variables;    // own Variable elements
    QMap<QString, QDomElement> m_stdRefs;      // StdVariableRef elements
    QMap<QString, QDomElement> m_datatypes;    // device Datatype elements
    QMap<QString, QDomElement> m_stdDatatypes; // standard Datatype elements
    QMap<QString, QDomElement> m_stdVariables; // standard Variable elements
    QMap<QString, QDomElement> m_menus;
};

void TestDemoIodd::initTestCase()
{
    // The standard definitions are read from a resource path, so the resources have to be
    // registered before the loads below.
    IODeviceT::registerResources();
    m_doc = load(sourcePath);
    m_std = load(standardDir + "IODD-StandardDefinitions1.1.xml");
    m_units = load(standardDir + "IODD-StandardUnitDefinitions1.1.xml");
    // A failure in initTestCase() makes Qt Test skip the remaining tests, so none of them runs on
    // empty maps after one of these checks has failed.
    QVERIFY(!m_doc.isNull());
    QVERIFY(!m_std.isNull());
    m_function = path(m_doc.documentElement(), {"ProfileBody", "DeviceFunction"});
    QVERIFY(!m_function.isNull());
    const QDomElement variables = m_function.firstChildElement("VariableCollection");
    m_variables = byAttribute(elements(variables, "Variable"), "id");
    m_stdRefs = byAttribute(elements(variables, "StdVariableRef"), "id");
    m_datatypes =
        byAttribute(elements(m_function.firstChildElement("DatatypeCollection"), "Datatype"), "id");
    const QDomElement std = m_std.documentElement();
    m_stdDatatypes =
        byAttribute(elements(std.firstChildElement("DatatypeCollection"), "Datatype"), "id");
    m_stdVariables =
        byAttribute(elements(std.firstChildElement("VariableCollection"), "Variable"), "id");
    m_menus =
        byAttribute(elements(path(m_function, {"UserInterface", "MenuCollection"}), "Menu"), "id");
}

QDomElement TestDemoIodd::datatypeById(const QString &id) const
{
    // A datatype of the device file hides a standard one with the same id. An unknown id gives a
    // null element.
    return m_datatypes.contains(id) ? m_datatypes.value(id) : m_stdDatatypes.value(id);
}

QDomElement TestDemoIodd::standardVariable(const QString &id) const
{
    return m_stdVariables.value(id);
}

QDomElement TestDemoIodd::datatypeOfVariable(const QString &id) const
{
    // Variables of the device file come before standard ones. A standard variable is found here
    // even if the device does not reference it; variableInfo() is the stricter lookup.
    const QDomElement v = m_variables.contains(id) ? m_variables.value(id) : standardVariable(id);
    // A datatype written inside the variable wins over a reference. For an unknown id each step
    // works on a null element and the result is null as well.
    const QDomElement own = v.firstChildElement("Datatype");
    if (!own.isNull())
        return own;
    return datatypeById(v.firstChildElement("DatatypeRef").attribute("datatypeId"));
}

ValueInfo TestDemoIodd::simpleInfo(const QDomElement &datatype) const
{
    ValueInfo info;
    info.found = !datatype.isNull();
    info.type = datatype.attribute("xsi:type");
    info.singleValues = elements(datatype, "SingleValue").size();
    for (const QDomElement &sv : elements(datatype, "SingleValue"))
        info.singleValueTexts << sv.attribute("value");
    info.hasValueRange = !elements(datatype, "ValueRange").isEmpty();
    // Booleans and floats have a fixed size, and strings give their length in octets, so a
    // fixedLength of 4 makes 32 bits. Other types state bitLength themselves; where it is missing
    // the result is 0, which recordsFitTheirBitLengths() rejects.
    if (info.type == "BooleanT")
        info.bitLength = 1;
    else if (info.type == "Float32T")
        info.bitLength = 32;
    else if (info.type.contains("String"))
        info.bitLength = datatype.attribute("fixedLength").toInt() * 8;
    else
        info.bitLength = datatype.attribute("bitLength").toInt();
    return info;
}

ValueInfo TestDemoIodd::variableInfo(const QString &id) const
{
    ValueInfo info;
    if (m_variables.contains(id)) {
        info = simpleInfo(datatypeOfVariable(id));
        // A variable that states no access rights counts as readable and writable.
        info.access = m_variables.value(id).attribute("accessRights", "rw");
        return info;
    }
    // A standard variable is part of the device only if the device references it, so both the
    // reference and the definition must exist; otherwise found stays false.
    if (!m_stdRefs.contains(id) || !m_stdVariables.contains(id))
        return info;
    const QDomElement ref = m_stdRefs.value(id);
    info = simpleInfo(datatypeOfVariable(id));
    info.access = standardVariable(id).attribute("accessRights", "rw");
    // A reference with values of its own keeps only the standard values it names, then adds its
    // own.
    const QList<QDomElement> kept = elements(ref, "StdSingleValueRef");
    const QList<QDomElement> own = elements(ref, "SingleValue");
    // With neither kind of element in the reference, all values of the standard datatype stay. A
    // reference that names two standard values and adds one of its own ends up with three.
    if (!kept.isEmpty() || !own.isEmpty()) {
        QStringList values;
        for (const QDomElement &k : kept) {
            // A named value that the standard does not define is dropped silently here;
            // referencesResolve() is the test that reports it.
            if (info.singleValueTexts.contains(k.attribute("value")))
                values << k.attribute("value");
        }
        for (const QDomElement &o : own)
            values << o.attribute("value");
        info.singleValueTexts = values;
        info.singleValues = values.size();
    }
    // Replaces what simpleInfo() found: for a standard variable only a range in the device's own
    // reference counts.
    info.hasValueRange = !elements(ref, "ValueRange").isEmpty();
    return info;
}

QList<QDomElement> TestDemoIodd::recordItemsOf(const QString &variableId) const
{
    return elements(datatypeOfVariable(variableId), "RecordItem");
}

ValueInfo TestDemoIodd::recordItemInfo(const QString &id, int subindex) const
{
    for (const QDomElement &item : recordItemsOf(id)) {
        if (item.attribute("subindex").toInt() != subindex)
            continue;
        // An item carries its simple datatype inline or refers to a shared one, and both forms
        // must lead to the same kind of description.
        QDomElement datatype = item.firstChildElement("SimpleDatatype");
        if (datatype.isNull())
            datatype = datatypeById(item.firstChildElement("DatatypeRef").attribute("datatypeId"));
        ValueInfo info = simpleInfo(datatype);
        // Without a restriction of its own an item takes the access rights of the whole variable.
        info.access = item.attribute("accessRightRestriction", variableInfo(id).access);
        return info;
    }
    // No item has this subindex; the empty result has found set to false.
    return {};
}

// Works from the item element alone, so it also serves process data records, which belong to no
// variable and cannot be reached through recordItemInfo().
int TestDemoIodd::itemBitLength(const QDomElement &item) const
{
    QDomElement datatype = item.firstChildElement("SimpleDatatype");
    if (datatype.isNull())
        datatype = datatypeById(item.firstChildElement("DatatypeRef").attribute("datatypeId"));
    return simpleInfo(datatype).bitLength;
}

void TestDemoIodd::isWellFormedWithNamespaces()
{
    // Namespace processing also catches a prefix such as xsi: used without its declaration.
    const QDomDocument strict = load(sourcePath, true);
    QVERIFY(!strict.isNull());
    QCOMPARE(m_doc.documentElement().tagName(), QString("IODevice"));
    QCOMPARE(m_doc.elementsByTagName("IODevice").count(), 1);
    // The build copies the file next to its pictures unchanged.
    QFile source(sourcePath);
    QFile built(builtDir + demoFile);
    QVERIFY(source.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly));
    QVERIFY(source.readAll() == built.readAll());
}

void TestDemoIodd::identityIsCompleteForTheCatalogue()
{
    const QDomElement root = m_doc.documentElement();
    const QDomElement info = root.firstChildElement("DocumentInfo");
    QVERIFY(!info.attribute("version").isEmpty());
    // Checked separately because a missing date would give an empty string, which every file name
    // contains, and the next check would pass.
    QVERIFY(info.hasAttribute("releaseDate"));
    // Taking out the dashes turns the ISO date into the run of digits used in the file name.
    QVERIFY(demoFile.contains(info.attribute("releaseDate").remove('-')));

    const QDomElement identity = path(root, {"ProfileBody", "DeviceIdentity"});
    bool ok = false;
    // toInt() sets ok before the right side of && reads it, so text that is not a decimal number
    // fails along with zero and negative ids.
    QVERIFY(identity.attribute("vendorId").toInt(&ok) > 0 && ok);
    QVERIFY(identity.attribute("deviceId").toInt(&ok) > 0 && ok);
    QCOMPARE(identity.attribute("vendorName"), QString("Norvane Messtechnik GmbH"));
    QVERIFY(!identity.firstChildElement("VendorLogo").attribute("name").isEmpty());
    // The catalogue takes exactly one variant as a complete identity.
    const QList<QDomElement> variants =
        elements(identity.firstChildElement("DeviceVariantCollection"), "DeviceVariant");
    QCOMPARE(variants.size(), 1);
    for (const char *attribute : {"productId", "deviceSymbol", "deviceIcon"})
        QVERIFY2(!variants[0].attribute(attribute).isEmpty(), attribute);
    // The product id and the vendor name stand in two places, as identity and as default value of
    // the matching standard variable. Changing only one of them fails here.
    QCOMPARE(m_stdRefs.value("V_ProductID").attribute("defaultValue"),
             variants[0].attribute("productId"));
    QVERIFY(!m_stdRefs.value("V_ProductName").attribute("defaultValue").isEmpty());
    QCOMPARE(m_stdRefs.value("V_VendorName").attribute("defaultValue"),
             identity.attribute("vendorName"));

    // The direct parameters carry the same identity, one octet per record item.
    QMap<int, int> direct;
    for (const QDomElement &ref :
         elements(m_stdRefs.value("V_DirectParameters_1"), "StdRecordItemRef"))
        direct.insert(ref.attribute("subindex").toInt(), ref.attribute("defaultValue").toInt());
    // The high octet comes first: subindexes 8 and 9 form the vendor id, 10 to 12 the device id.
    // Octets 3 and 5 would give 3 * 256 + 5 = 773. A subindex that is not listed counts as 0.
    QCOMPARE((direct[8] << 8) | direct[9], identity.attribute("vendorId").toInt());
    QCOMPARE((direct[10] << 16) | (direct[11] << 8) | direct[12],
             identity.attribute("deviceId").toInt());
}

void TestDemoIodd::picturesAreBuilt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // The rows can read the document because initTestCase() has run before any data function is
    // called.
    const QDomElement identity = path(m_doc.documentElement(), {"ProfileBody", "DeviceIdentity"});
    const QDomElement variant = path(identity, {"DeviceVariantCollection", "DeviceVariant"});
    // value(0) gives a null element if the file has no Connection; the name is then empty and the
    // test fails on the .png check instead of reading beyond the list.
    const QDomElement connection = descendants(m_doc.documentElement(), "Connection").value(0);
    QTest::newRow("logo") << identity.firstChildElement("VendorLogo").attribute("name")
                          << QSize(160, 90);
    QTest::newRow("symbol") << variant.attribute("deviceSymbol") << QSize(320, 320);
    QTest::newRow("icon") << variant.attribute("deviceIcon") << QSize(48, 48);
    QTest::newRow("connection") << connection.attribute("connectionSymbol") << QSize(320, 320);
}

void TestDemoIodd::picturesAreBuilt()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QVERIFY(name.endsWith(".png"));
    const QImage image(builtDir + name);
    QVERIFY2(!image.isNull(), qPrintable(builtDir + name));
    QCOMPARE(image.size(), size);
    // A drawing, not an empty canvas: count the colours of the picture.
    QSet<QRgb> colours;
    // Every second pixel in both directions is enough to tell a drawing from a plain area: 25600
    // samples for a picture of 320 by 320. At least five different colours are required.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 4, qPrintable(QString::number(colours.size())));
}

void TestDemoIodd::textsExistInEveryLanguage()
{
    const QDomElement texts = m_doc.documentElement().firstChildElement("ExternalTextCollection");
    const QDomElement primary = texts.firstChildElement("PrimaryLanguage");
    QCOMPARE(primary.attribute("xml:lang"), QString("en"));
    QMap<QString, QSet<QString>> languages{{"en", textIds(primary)}};
    for (const QDomElement &language : elements(texts, "Language"))
        languages.insert(language.attribute("xml:lang"), textIds(language));
    // The keys of a QMap are sorted, so the order of the languages in the file does not matter,
    // but a further or missing language does.
    QCOMPARE(languages.keys(), (QStringList{"de", "en", "fr"}));

    // Every text element is defined once per language.
    QList<QDomElement> all = elements(texts, "Language");
    all << primary;
    // textIds() drops empty texts and merges repeated ids, so equal sizes prove that each text has
    // a value and an id of its own.
    for (const QDomElement &language : all)
        QCOMPARE(elements(language, "Text").size(), textIds(language).size());

    QSet<QString> referenced;
    // Any element with a textId attribute counts as a user of that text. The Text elements name
    // themselves with id, so they do not count as their own use.
    for (const QDomElement &e : descendants(m_doc.documentElement(), "*")) {
        if (e.hasAttribute("textId"))
            referenced.insert(e.attribute("textId"));
    }
    // Keeps the comparison below from passing on nothing: if no references were collected, no
    // language could lack one.
    QVERIFY(referenced.size() > 100);
    // Compares in both directions, so a text has to be added to or removed from all three
    // languages together with its use.
    for (auto it = languages.cbegin(); it != languages.cend(); ++it) {
        QVERIFY2((referenced - it.value()).isEmpty(),
                 qPrintable(it.key() + " lacks " +
                            QStringList((referenced - it.value()).values()).join(' ')));
        QVERIFY2((it.value() - referenced).isEmpty(),
                 qPrintable(it.key() + " defines unused " +
                            QStringList((it.value() - referenced).values()).join(' ')));
    }
}

void TestDemoIodd::idsAndIndexesAreUnique()
{
    // All these kinds of element share one set, so a menu may not reuse the id of a variable
    // either. Elements without an id, such as datatypes written inline, are passed over.
    QSet<QString> ids;
    for (const char *tag : {"Variable", "StdVariableRef", "Datatype", "Menu", "ProcessData",
                            "ProcessDataIn", "ProcessDataOut"}) {
        for (const QDomElement &e : descendants(m_doc.documentElement(), tag)) {
            if (!e.hasAttribute("id"))
                continue;
            QVERIFY2(!ids.contains(e.attribute("id")), qPrintable(e.attribute("id")));
            ids.insert(e.attribute("id"));
        }
    }

    QMap<int, QString> indexes;
    // Two own variables with the same index overwrite each other here without a message; the
    // comparison of sizes after the next loop finds them, since the map is then smaller than the
    // number of variables.
    for (const QDomElement &v : m_variables)
        indexes.insert(v.attribute("index").toInt(), v.attribute("id"));
    for (const QString &id : m_stdRefs.keys()) {
        const int index = standardVariable(id).attribute("index").toInt();
        // A standard variable must not share its index with an own variable or with another
        // referenced one.
        QVERIFY2(!indexes.contains(index), qPrintable(id));
        indexes.insert(index, id);
    }
    QCOMPARE(indexes.size(), m_variables.size() + m_stdRefs.size());
    // The indexes the program relies on for the maker's sensors.
    QCOMPARE(indexes.value(202), QString("V_ProcessDataMapping"));
    QCOMPARE(indexes.value(207), QString("V_MeasurementQuality"));
    QCOMPARE(indexes.value(59), QString("V_TeachStatus"));
    QCOMPARE(indexes.value(204), QString("V_SwitchPoints"));
    QCOMPARE(indexes.value(2), QString("V_SystemCommand"));
}

void TestDemoIodd::referencesResolve()
{
    const QDomElement root = m_doc.documentElement();
    const auto variableKnown = [&](const QString &id) {
        return m_variables.contains(id) || m_stdRefs.contains(id);
    };

    for (const QString &id : m_stdRefs.keys())
        QVERIFY2(m_stdVariables.contains(id), qPrintable(id));
    for (const QDomElement &ref : descendants(root, "StdSingleValueRef")) {
        const QString variable = ref.parentNode().toElement().attribute("id");
        // Asks the standard datatype directly instead of variableInfo(), which filters out the
        // unknown values this check is meant to find.
        QVERIFY2(simpleInfo(datatypeOfVariable(variable))
                     .singleValueTexts.contains(ref.attribute("value")),
                 qPrintable(variable + " " + ref.attribute("value")));
    }
    for (const QDomElement &ref : descendants(root, "StdRecordItemRef")) {
        const QString variable = ref.parentNode().toElement().attribute("id");
        QVERIFY2(recordItemInfo(variable, ref.attribute("subindex").toInt()).found,
                 qPrintable(variable));
    }
    for (const QDomElement &ref : descendants(root, "DatatypeRef"))
        QVERIFY2(!datatypeById(ref.attribute("datatypeId")).isNull(),
                 qPrintable(ref.attribute("datatypeId")));

    for (const QDomElement &ref : descendants(root, "VariableRef"))
        QVERIFY2(variableKnown(ref.attribute("variableId")),
                 qPrintable(ref.attribute("variableId")));
    for (const QDomElement &ref : descendants(root, "RecordItemRef")) {
        QVERIFY2(
            recordItemInfo(ref.attribute("variableId"), ref.attribute("subindex").toInt()).found,
            qPrintable(ref.attribute("variableId") + ":" + ref.attribute("subindex")));
    }
    for (const QDomElement &condition : descendants(root, "Condition")) {
        const QString id = condition.attribute("variableId");
        QVERIFY2(variableKnown(id), qPrintable(id));
        // A condition with a subindex tests one item of a record, one without tests the variable
        // as a whole.
        const ValueInfo info = condition.hasAttribute("subindex")
                                   ? recordItemInfo(id, condition.attribute("subindex").toInt())
                                   : variableInfo(id);
        QVERIFY2(info.found, qPrintable(id));
        const QString value = condition.attribute("value");
        // The value must match the text of a single value exactly, so "01" would not match "1". A
        // boolean needs no single values; 0 and 1 are accepted for it.
        QVERIFY2(info.singleValueTexts.contains(value) ||
                     (info.type == "BooleanT" && (value == "0" || value == "1")),
                 qPrintable(id + " " + value));
    }

    for (const QDomElement &ref : descendants(root, "MenuRef"))
        QVERIFY2(m_menus.contains(ref.attribute("menuId")), qPrintable(ref.attribute("menuId")));
    // Three roles with four menus each give twelve entries. If a set or an entry is missing, the
    // id is empty and no menu has that id.
    for (const char *set :
         {"ObserverRoleMenuSet", "MaintenanceRoleMenuSet", "SpecialistRoleMenuSet"}) {
        for (const char *kind :
             {"IdentificationMenu", "ParameterMenu", "ObservationMenu", "DiagnosisMenu"}) {
            const QString id = path(m_function, {"UserInterface", set, kind}).attribute("menuId");
            QVERIFY2(m_menus.contains(id), qPrintable(QString(set) + " " + kind));
        }
    }
    for (const char *id : {"M_Identification", "M_Parameter", "M_Diagnosis", "M_SmartAdjust",
                           "M_General_Information", "M_Typelabel"})
        QVERIFY2(m_menus.contains(id), id);

    // Menus nest without cycles.
    std::function<bool(const QString &, QStringList)> acyclic = [&](const QString &id,
                                                                    QStringList seen) {
        // The list of visited menus is passed by value, so each branch knows only its own way
        // down. A menu used in two branches is therefore allowed, and only a menu that leads back
        // to itself fails.
        if (seen.contains(id))
            return false;
        seen << id;
        for (const QDomElement &ref : elements(m_menus.value(id), "MenuRef")) {
            if (!acyclic(ref.attribute("menuId"), seen))
                return false;
        }
        return true;
    };
    // Starting from every menu also finds a cycle among menus that no role reaches.
    for (const QString &id : m_menus.keys())
        QVERIFY2(acyclic(id, {}), qPrintable(id));

    QMap<QString, QDomElement> items;
    for (const char *tag : {"ProcessDataIn", "ProcessDataOut"}) {
        for (const QDomElement &e : descendants(root, tag))
            items.insert(e.attribute("id"), e);
    }
    for (const QDomElement &ref : descendants(root, "ProcessDataRef")) {
        const QDomElement item = items.value(ref.attribute("processDataId"));
        QVERIFY2(!item.isNull(), qPrintable(ref.attribute("processDataId")));
        QDomElement datatype = item.firstChildElement("Datatype");
        if (datatype.isNull())
            datatype = datatypeById(item.firstChildElement("DatatypeRef").attribute("datatypeId"));
        QSet<int> subindexes;
        for (const QDomElement &ri : elements(datatype, "RecordItem"))
            subindexes.insert(ri.attribute("subindex").toInt());
        // The display information may name only subindexes that exist in the record of its process
        // data.
        for (const QDomElement &info : elements(ref, "ProcessDataRecordItemInfo"))
            QVERIFY2(subindexes.contains(info.attribute("subindex").toInt()),
                     qPrintable(ref.attribute("processDataId")));
    }

    QSet<QString> units;
    for (const QDomElement &unit : descendants(m_units.documentElement(), "Unit"))
        units.insert(unit.attribute("code"));
    for (const QDomElement &e : descendants(root, "*")) {
        if (e.hasAttribute("unitCode"))
            QVERIFY2(units.contains(e.attribute("unitCode")), qPrintable(e.attribute("unitCode")));
    }

    QSet<QString> events;
    for (const QDomElement &e : descendants(m_std.documentElement(), "Event"))
        events.insert(e.attribute("code"));
    // Events work in two directions: a referenced standard event must exist in the standard, while
    // an event the device defines itself must not take a standard code.
    for (const QDomElement &ref : descendants(root, "StdEventRef"))
        QVERIFY2(events.contains(ref.attribute("code")), qPrintable(ref.attribute("code")));
    for (const QDomElement &event : descendants(root, "Event"))
        QVERIFY2(!events.contains(event.attribute("code")), qPrintable(event.attribute("code")));
    QSet<QString> errors;
    // Both codes together identify an error. The slash keeps pairs apart that would otherwise join
    // to the same text, such as 1 with 23 and 12 with 3.
    for (const QDomElement &e : descendants(m_std.documentElement(), "ErrorType"))
        errors.insert(e.attribute("code") + '/' + e.attribute("additionalCode"));
    for (const QDomElement &ref : descendants(root, "StdErrorTypeRef"))
        QVERIFY2(errors.contains(ref.attribute("code") + '/' + ref.attribute("additionalCode")),
                 qPrintable(ref.attribute("additionalCode")));
}

void TestDemoIodd::recordsFitTheirBitLengths()
{
    int records = 0;
    for (const QDomElement &datatype : descendants(m_doc.documentElement(), "Datatype")) {
        if (datatype.attribute("xsi:type") != "RecordT")
            continue;
        ++records;
        const int bitLength = datatype.attribute("bitLength").toInt();
        // One flag for each bit of the record. An item of 16 bits at offset 8 takes bits 8 to 23,
        // so another one that starts at bit 20 is reported as an overlap. Bits that no item uses
        // are allowed.
        QVector<bool> used(bitLength);
        QSet<int> subindexes;
        for (const QDomElement &item : elements(datatype, "RecordItem")) {
            const QString what =
                datatype.attribute("id") + " subindex " + item.attribute("subindex");
            QVERIFY2(!subindexes.contains(item.attribute("subindex").toInt()), qPrintable(what));
            subindexes.insert(item.attribute("subindex").toInt());
            const int offset = item.attribute("bitOffset").toInt();
            const int length = itemBitLength(item);
            // A length of 0 means that the datatype did not resolve or states no size. The upper
            // bound must hold before the loop below uses the bits as indexes.
            QVERIFY2(length > 0 && offset + length <= bitLength, qPrintable(what));
            for (int bit = offset; bit < offset + length; ++bit) {
                QVERIFY2(!used[bit], qPrintable(what + " overlaps"));
                used[bit] = true;
            }
        }
        // A record written inline has its owner as parent, so the two stated lengths can be
        // compared here. For input data that refers to a shared datatype, the loop further down
        // makes the same comparison.
        const QDomElement owner = datatype.parentNode().toElement();
        if (owner.tagName().startsWith("ProcessData"))
            QCOMPARE(owner.attribute("bitLength").toInt(), bitLength);
    }
    for (const QDomElement &in : descendants(m_doc.documentElement(), "ProcessDataIn")) {
        const QDomElement ref = in.firstChildElement("DatatypeRef");
        if (!ref.isNull())
            QCOMPARE(datatypeById(ref.attribute("datatypeId")).attribute("bitLength"),
                     in.attribute("bitLength"));
    }
    // Without a minimum the test would also pass if no record were found at all.
    QVERIFY(records >= 7);
}

void TestDemoIodd::systemCommandButtonsAreCommands()
{
    // Holds the command values the device's reference keeps from the standard plus its own, so a
    // button for a standard command that the reference leaves out fails.
    const ValueInfo command = variableInfo("V_SystemCommand");
    QSet<int> buttons;
    for (const QDomElement &ref : descendants(m_doc.documentElement(), "VariableRef")) {
        const QDomElement button = ref.firstChildElement("Button");
        if (button.isNull())
            continue;
        QCOMPARE(ref.attribute("variableId"), QString("V_SystemCommand"));
        QVERIFY2(command.singleValueTexts.contains(button.attribute("buttonValue")),
                 qPrintable(button.attribute("buttonValue")));
        buttons.insert(button.attribute("buttonValue").toInt());
    }
    // The file states button values in decimal, so 0x40 here matches "64" there. With the ten
    // steps from 0x41 to 0x4A the set has sixteen values, and the comparison fails on a missing
    // button as well as on an additional one.
    QSet<int> expected{175, 0x40, 0x4F, 128, 129, 130};
    for (int step = 0x41; step <= 0x4A; ++step)
        expected.insert(step);
    QCOMPARE(buttons, expected);
}

void TestDemoIodd::processDataDecodesUnderItsConditions_data()
{
    QTest::addColumn<int>("mapping");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<qint64>>("values");
    // The expected values follow the order of the record items. 1234 in hexadecimal is 4660, and
    // the last octet 05 has the bits 101, which gives 1, 0, 1.
    QTest::newRow("smart sensor") << 1 << QByteArray::fromHex("00123405") << "PDIN_SmartSensor"
                                  << QList<qint64>{4660, 1, 0, 1};
    // The first three octets form a signed number of 24 bits: FFFFF6 is -10 here, and 0003E8 in
    // the next row is 1000. The last octet supplies the second value.
    QTest::newRow("negative measurement")
        << 0 << QByteArray::fromHex("FFFFF602") << "PDIN_Measurement" << QList<qint64>{-10, 2};
    QTest::newRow("positive measurement")
        << 0 << QByteArray::fromHex("0003E800") << "PDIN_Measurement" << QList<qint64>{1000, 0};
}

void TestDemoIodd::processDataDecodesUnderItsConditions()
{
    QFETCH(int, mapping);
    QFETCH(QByteArray, frame);
    QFETCH(QString, item);
    QFETCH(QList<qint64>, values);

    QList<QDomElement> applying;
    for (const QDomElement &pd :
         elements(m_function.firstChildElement("ProcessDataCollection"), "ProcessData")) {
        const QDomElement condition = pd.firstChildElement("Condition");
        // Each process data set must depend on this one variable; a set without a condition gives
        // an empty id and fails.
        QCOMPARE(condition.attribute("variableId"), QString("V_ProcessDataMapping"));
        if (condition.attribute("value").toInt() == mapping)
            applying << pd;
    }
    // Exactly one set may apply to a mapping value, otherwise the layout of a frame would be
    // ambiguous or unknown.
    QCOMPARE(applying.size(), 1);
    const QDomElement in = applying[0].firstChildElement("ProcessDataIn");
    QCOMPARE(in.attribute("id"), item);
    // The frames have four octets, so the input must state 32 bits. This also makes sure that the
    // offsets used below refer to the right last octet.
    QCOMPARE(in.attribute("bitLength").toInt(), frame.size() * 8);
    QDomElement datatype = in.firstChildElement("Datatype");
    if (datatype.isNull())
        datatype = datatypeById(in.firstChildElement("DatatypeRef").attribute("datatypeId"));

    QList<qint64> decoded;
    for (const QDomElement &ri : elements(datatype, "RecordItem")) {
        QDomElement simple = ri.firstChildElement("SimpleDatatype");
        if (simple.isNull())
            simple = datatypeById(ri.firstChildElement("DatatypeRef").attribute("datatypeId"));
        // The type is compared as a whole because the name UIntegerT contains IntegerT; a partial
        // match would read unsigned fields as signed.
        decoded << readField(frame, ri.attribute("bitOffset").toInt(), itemBitLength(ri),
                             simple.attribute("xsi:type") == "IntegerT");
    }
    QCOMPARE(decoded, values);
}

void TestDemoIodd::menusOfferEveryEntryKind()
{
    QMap<QString, QStringList> kinds; // kind -> where
    for (const QDomElement &menu : m_menus) {
        for (const QDomElement &ref : elements(menu, "MenuRef"))
            kinds[ref.firstChildElement("Condition").isNull() ? "SubMenu" : "ConditionedSubMenu"]
                << ref.attribute("menuId");
        for (const QDomElement &ref : elements(menu, "VariableRef")) {
            const QString id = ref.attribute("variableId");
            const ValueInfo v = variableInfo(id);
            // Access rights on the menu entry override those of the variable, so the same variable
            // can be a display in one menu and an input in another.
            const QString access = ref.attribute("accessRightRestriction", v.access);
            // The order of the tests decides. Read-only entries look at the range first, writable
            // ones at the single values: with two values and a range a variable is a SingleDisplay
            // when read-only and a VariableSelection when writable. Other access rights leave
            // "Undefined", except for the system command, which is taken before access is looked
            // at.
            QString kind = "Undefined";
            if (id == "V_SystemCommand")
                kind = "SystemCommand";
            else if (access == "ro")
                kind = v.hasValueRange ? "SingleDisplay"
                       : v.singleValues >= 2
                           ? (v.type.contains("Integer") ? "SingleDisplay" : "RecordDisplay")
                       : datatypeOfVariable(id).attribute("xsi:type").contains("ArrayT")
                           ? "ArrayDisplay"
                           : "SingleDisplay";
            else if (access == "rw")
                kind = v.singleValues >= 2          ? "VariableSelection"
                       : v.hasValueRange            ? "Slider"
                       : v.type.contains("String")  ? "TextEdit"
                       : v.type.contains("Boolean") ? "Bool"
                                                    : "Undefined";
            kinds[kind] << id;
        }
        for (const QDomElement &ref : elements(menu, "RecordItemRef")) {
            const QString id = ref.attribute("variableId");
            const ValueInfo item = recordItemInfo(id, ref.attribute("subindex").toInt());
            const QString access = ref.attribute("accessRightRestriction", item.access);
            // Record items follow rules of their own. One single value is enough for a
            // RecordDisplay where a variable needs two, and a writable number without range or
            // values is a RecordDisplay, while a variable like that would stay "Undefined".
            QString kind = "Undefined";
            if (access == "ro")
                kind = item.hasValueRange       ? "SingleDisplay"
                       : item.singleValues >= 1 ? "RecordDisplay"
                                                : "SingleDisplay";
            else if (access == "rw")
                kind = item.singleValues >= 2    ? "RecordSelection"
                       : item.hasValueRange      ? "Slider"
                       : item.type == "StringT"  ? "TextEdit"
                       : item.type == "BooleanT" ? "Bool"
                       : item.type.contains("Integer") || item.type == "Float32T" ? "RecordDisplay"
                                                                                  : "Undefined";
            kinds[kind] << id + ":" + ref.attribute("subindex");
        }
    }
    // Comes before the comparison of the kinds so that the failure names the entries that fit no
    // rule.
    QVERIFY2(!kinds.contains("Undefined"), qPrintable(kinds.value("Undefined").join(' ')));
    // The map sorts its keys, so the expected list must be alphabetical. All eleven kinds have to
    // occur; removing the last entry of a kind from the menus fails here.
    QCOMPARE(kinds.keys(),
             (QStringList{"ArrayDisplay", "Bool", "ConditionedSubMenu", "RecordDisplay",
                          "RecordSelection", "SingleDisplay", "Slider", "SubMenu", "SystemCommand",
                          "TextEdit", "VariableSelection"}));

    // The menus reach records with and without subindex access.
    QSet<QString> recordAccess;
    for (const QDomElement &ref : descendants(m_doc.documentElement(), "RecordItemRef")) {
        const QDomElement datatype = datatypeOfVariable(ref.attribute("variableId"));
        // A record that does not state the attribute counts as accessible by subindex. Both
        // answers must turn up among the records used in the menus.
        if (datatype.attribute("xsi:type") == "RecordT")
            recordAccess.insert(datatype.attribute("subindexAccessSupported", "true"));
    }
    QCOMPARE(recordAccess, (QSet<QString>{"true", "false"}));
}

// Runs without a GUI application, so no display is needed; QImage can load and inspect the
// pictures without one.
QTEST_GUILESS_MAIN(TestDemoIodd)
#include "tst_demoiodd.moc"
