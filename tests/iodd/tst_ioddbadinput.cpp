#include "iodd/iodevicet.h"
#include "iodd/xmlguard.h"
#include "ioddtestsupport.h"

#include <QtTest>

using namespace IoddTest;

namespace {

QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray result;
    result.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i) {
        result += piece;
    }
    return result;
}

QByteArray nested(const QByteArray &open, const QByteArray &close, int depth)
{
    return repeated(open, depth) + repeated(close, depth);
}

} // namespace

class TestIoddBadInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void unreadableFilesLeaveTheDocument_data();
    void unreadableFilesLeaveTheDocument();
    void deepButSaneNestingLoads();
    void hugeAttribute();
    void wrongEncodingLoadsOrFails_data();
    void wrongEncodingLoadsOrFails();
    void unknownTypesDegrade();
    void danglingReferencesDegrade();
    void referenceCyclesEnd();
    void hugeArraysAndSharedRecordsAreBounded();
    void sharedValuesAndProcessDataAreBounded();
    void attributeGuardCountsAttributesOnly_data();
    void attributeGuardCountsAttributesOnly();
    void lengthsBeyondTheirDatatypeAreCapped_data();
    void lengthsBeyondTheirDatatypeAreCapped();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<IODeviceT> loadXml(const QByteArray &xml)
    {
        return loadDevice(writeFile(m_dir, QString("device-%1.xml").arg(++m_files), xml));
    }
    int m_files = 0;
};

void TestIoddBadInput::init()
{
    QVERIFY(m_dir.isValid());
}

void TestIoddBadInput::unreadableFilesLeaveTheDocument_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray variable =
        "<VariableCollection><Variable id=\"V\" index=\"64\"><Datatype xsi:type=\"UIntegerT\" "
        "bitLength=\"8\"/></Variable></VariableCollection>";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01garbage", 11);
    QTest::newRow("not well-formed") << deviceXml(variable).replace("</ProfileBody>", "");
    QTest::newRow("no root") << QByteArray("<?xml version=\"1.0\"?><Other>" + variable +
                                           "</Other>");
    QTest::newRow("two roots in a wrapper") << QByteArray(
        "<Wrapper>" + deviceXml(variable).mid(39) + deviceXml(variable).mid(39) + "</Wrapper>");
    QTest::newRow("two top-level roots")
        << QByteArray(deviceXml(variable) + deviceXml(variable).mid(39));
    QTest::newRow("nested 100000 deep")
        << QByteArray("<IODevice>" + nested("<a>", "</a>", 100000) + "</IODevice>");
    QTest::newRow("declared tags nested 100000 deep") << QByteArray(
        "<IODevice><ProfileBody><DeviceFunction><UserInterface><MenuCollection>" +
        nested("<Menu id=\"m\">", "</Menu>", 100000) +
        "</MenuCollection></UserInterface></DeviceFunction></ProfileBody></IODevice>");
    QTest::newRow("too many nodes") << deviceXml(variable + repeated("<x/>", maxXmlNodes));
    // The XML reader compares each attribute with all before it: 200 000 of them hold it for
    // minutes.
    QTest::newRow("200000 attributes") << deviceXml("<VariableCollection><Variable id=\"V\" " + [] {
        QByteArray many;
        for (int i = 0; i < 200000; ++i) {
            many += "a" + QByteArray::number(i) + "=\"x\" ";
        }
        return many;
    }() + "index=\"64\"/></VariableCollection>");
    QTest::newRow("unclosed 100000 deep") << QByteArray("<IODevice>" + repeated("<a>", 100000));
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE IODevice [<!ENTITY a \"aaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
                      "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
                      "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
                      "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]>"
                      "<IODevice><ProfileBody><DeviceFunction><VariableCollection>"
                      "<Variable id=\"&i;\" index=\"64\"/></VariableCollection></DeviceFunction>"
                      "</ProfileBody></IODevice>");
    QTest::newRow("recursive entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE IODevice [<!ENTITY a \"&b;\">"
                      "<!ENTITY b \"&a;\">]><IODevice><DocumentInfo version=\"&a;\"/></IODevice>");
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE IODevice [<!ENTITY x SYSTEM "
                      "\"file:///etc/passwd\">]><IODevice><DocumentInfo version=\"&x;\"/>"
                      "</IODevice>");
}

void TestIoddBadInput::unreadableFilesLeaveTheDocument()
{
    QFETCH(QByteArray, content);
    auto document = loadXml(content);
    QVERIFY(document->getVariables().isEmpty());
    QVERIFY(document->eventList.isEmpty());
    QVERIFY(document->version.isEmpty());
    QVERIFY2(!document->loadError.isEmpty(), "a refused file says why");
    // The standard definitions loaded before are untouched.
    QCOMPARE(document->translate("STD_TN_SystemCommand_DeviceReset"), QString("Fixture reset"));
}

void TestIoddBadInput::deepButSaneNestingLoads()
{
    const QByteArray inner = nested("<Extension>", "</Extension>", maxXmlDepth - 10);
    auto document = loadXml(deviceXml(
        "<VariableCollection><Variable id=\"V\" index=\"64\">" + inner +
        "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/></Variable></VariableCollection>"));
    QVERIFY2(document->loadError.isEmpty(), qPrintable(document->loadError));
    QCOMPARE(document->getVariables().size(), 1);
    QCOMPARE(document->getVariables().first()->value->code, 1u);
}

void TestIoddBadInput::hugeAttribute()
{
    const QByteArray huge(8 * 1024 * 1024, 'x');
    auto document = loadXml(deviceXml("<VariableCollection><Variable id=\"" + huge +
                                      "\" index=\"64\"><Datatype xsi:type=\"StringT\" "
                                      "fixedLength=\"4\"/><Name textId=\"" +
                                      huge + "\"/></Variable></VariableCollection>"));
    QCOMPARE(document->getVariables().size(), 1);
    const Variable *variable = document->getVariables().first();
    QCOMPARE(variable->id.size(), huge.size());
    QCOMPARE(variable->name, QString("failed"));
}

void TestIoddBadInput::wrongEncodingLoadsOrFails_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray body = "<IODevice><DocumentInfo version=\"V\xc3\xa9\"/><ProfileBody>"
                            "<DeviceFunction><VariableCollection><Variable id=\"V\" "
                            "index=\"64\"/></VariableCollection></DeviceFunction></ProfileBody>"
                            "</IODevice>";
    QTest::newRow("latin-1 declared, UTF-8 given")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body);
    QTest::newRow("UTF-16 declared, UTF-8 given")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body);
    QTest::newRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-none\"?>" + body);
    QTest::newRow("invalid UTF-8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
                                                 QByteArray(body).replace("\xc3\xa9", "\xff\xfe"));
    QTest::newRow("BOM") << QByteArray("\xef\xbb\xbf" + body);
}

void TestIoddBadInput::wrongEncodingLoadsOrFails()
{
    QFETCH(QByteArray, content);
    auto document = loadXml(content);
    if (document->loadError.isEmpty()) {
        QCOMPARE(document->getVariables().size(), 1);
        QVERIFY(document->version.startsWith('V'));
    } else {
        QVERIFY(document->getVariables().isEmpty());
    }
}

void TestIoddBadInput::unknownTypesDegrade()
{
    auto document = loadXml(deviceXml(
        "<VariableCollection><Variable id=\"V\" index=\"64\"><Datatype xsi:type=\"Unsigned99T\" "
        "bitLength=\"8\"><SingleValue value=\"1\"/></Datatype></Variable>"
        "<Variable id=\"W\" index=\"65\"><Datatype xsi:type=\"RecordT\" bitLength=\"8\">"
        "<RecordItem subindex=\"1\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"FancyT\"/>"
        "</RecordItem></Datatype></Variable></VariableCollection>"));
    const Variable *v = findVariable(*document, "V");
    QCOMPARE(v->value->code, 8u);
    QCOMPARE(v->datatype.typeName, QString("Unsigned99T"));
    QVERIFY(v->datatype.singleValues.isEmpty());
    const Variable *w = findVariable(*document, "W");
    QCOMPARE(w->recordItems.size(), 1);
    QCOMPARE(w->recordItems.first()->value->code, 8u);
}

void TestIoddBadInput::danglingReferencesDegrade()
{
    auto document = loadXml(deviceXml(
        "<VariableCollection><StdVariableRef id=\"V_Unknown\"/>"
        "<Variable id=\"V\" index=\"64\"><DatatypeRef datatypeId=\"D_None\"/></Variable>"
        "<Variable id=\"R\" index=\"65\"><Datatype xsi:type=\"RecordT\" bitLength=\"8\">"
        "<RecordItem subindex=\"1\" bitOffset=\"0\"><DatatypeRef datatypeId=\"D_None\"/>"
        "<Name textId=\"TI_Item\"/></RecordItem></Datatype></Variable></VariableCollection>"
        "<ProcessDataCollection><ProcessData id=\"P\"><ProcessDataIn id=\"PI\" bitLength=\"8\">"
        "<DatatypeRef datatypeId=\"D_None\"/></ProcessDataIn></ProcessData></ProcessDataCollection>"
        "<EventCollection><StdEventRef code=\"12345\"/><StdEventRef "
        "code=\"junk\"/></EventCollection>"
        "<UserInterface><MenuCollection><Menu id=\"M\"><VariableRef variableId=\"V_Missing\"/>"
        "<MenuRef menuId=\"M_Missing\"/></Menu></MenuCollection></UserInterface>"));
    QCOMPARE(document->getVariables().size(), 3);
    QVERIFY(document->getVariables().first()->id.isEmpty());
    QCOMPARE(findVariable(*document, "V")->value->code, 8u);
    const Variable *record = findVariable(*document, "R");
    QCOMPARE(record->recordItems.size(), 1);
    QCOMPARE(record->recordItems.first()->value->code, 8u);
    QCOMPARE(record->recordItems.first()->datatype.bitLength, 0u);
    const ProcessDataT *pd =
        document->deviceFunction()->processDataCollection.last()->processData.last();
    QCOMPARE(pd->processDataIn.last()->datatype.size(), 0);
    QCOMPARE(document->eventList.size(), 2);
    QCOMPARE(document->eventList.at(0)->code, quint16(12345));
    QVERIFY(document->eventList.at(0)->nameTextId.isEmpty());
    QCOMPARE(document->eventList.at(1)->code, quint16(0));
}

void TestIoddBadInput::referenceCyclesEnd()
{
    auto document = loadXml(deviceXml(
        "<DatatypeCollection>"
        "<Datatype id=\"D_Self\" xsi:type=\"RecordT\" bitLength=\"16\"><RecordItem subindex=\"1\" "
        "bitOffset=\"0\"><DatatypeRef datatypeId=\"D_Self\"/></RecordItem></Datatype>"
        "<Datatype id=\"D_Loop\" xsi:type=\"ArrayT\" count=\"2\"><DatatypeRef "
        "datatypeId=\"D_Loop\"/>"
        "</Datatype></DatatypeCollection>"
        "<VariableCollection><Variable id=\"A\" index=\"64\"><DatatypeRef datatypeId=\"D_Self\"/>"
        "</Variable><Variable id=\"B\" index=\"65\"><DatatypeRef datatypeId=\"D_Loop\"/></Variable>"
        "</VariableCollection><ProcessDataCollection><ProcessData id=\"P\"><ProcessDataIn "
        "id=\"PI\" "
        "bitLength=\"16\"><DatatypeRef datatypeId=\"D_Self\"/></ProcessDataIn></ProcessData>"
        "<ProcessData id=\"Q\"><ProcessDataIn id=\"QI\" bitLength=\"16\"><DatatypeRef "
        "datatypeId=\"D_Loop\"/></ProcessDataIn></ProcessData></ProcessDataCollection>"
        "<UserInterface><MenuCollection><Menu id=\"M1\"><MenuRef menuId=\"M2\"/></Menu>"
        "<Menu id=\"M2\"><MenuRef menuId=\"M1\"/></Menu></MenuCollection></UserInterface>"));
    QCOMPARE(findVariable(*document, "A")->recordItems.size(), 1);
    QCOMPARE(findVariable(*document, "A")->recordItems.first()->value->code, 8u);
    QVERIFY(findVariable(*document, "B")->recordItems.isEmpty());
}

void TestIoddBadInput::attributeGuardCountsAttributesOnly_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("accepted");
    const auto attributes = [](int count, const QByteArray &value = "x") {
        QByteArray result;
        for (int i = 0; i < count; ++i) {
            result += " a" + QByteArray::number(i) + "=\"" + value + "\"";
        }
        return result;
    };
    const QByteArray equals = repeated("x=y ", maxXmlAttributes + 50);
    QTest::newRow("as many as allowed") << "<e" + attributes(maxXmlAttributes) + "/>" << true;
    QTest::newRow("one more") << "<r><e" + attributes(maxXmlAttributes + 1) + "/></r>" << false;
    QTest::newRow("many elements with a few each")
        << "<r>" + repeated("<e" + attributes(20) + "/>", 1000) + "</r>" << true;
    QTest::newRow("values with tag marks")
        << "<e" + attributes(maxXmlAttributes, "a>b=c'd") + "/>" << true;
    QTest::newRow("too many, values with tag marks")
        << "<e" + attributes(maxXmlAttributes + 1, "a>b=c'd") + "/>" << false;
    QTest::newRow("equal signs in a comment") << "<!-- <e " + equals + "> -->\n<e/>" << true;
    QTest::newRow("equal signs in CDATA") << "<r><![CDATA[<e " + equals + ">]]></r>" << true;
    QTest::newRow("equal signs in an instruction")
        << "<?xml version=\"1.0\" " + equals + "?><e/>" << true;
    QTest::newRow("equal signs in text") << "<r>" + equals + "</r>" << true;
    QTest::newRow("end tag") << QByteArray("<r></r>") << true;
}

// The guard sees the octets as they are read, in pieces of any size, in UTF-8 or UTF-16.
void TestIoddBadInput::attributeGuardCountsAttributesOnly()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, accepted);
    XmlAttributeGuard whole;
    QCOMPARE(whole.feed(document), accepted);
    QCOMPARE(whole.error().isEmpty(), accepted);
    if (!accepted) {
        QVERIFY2(whole.error().startsWith(
                     QStringLiteral("an element with more than %1 attributes at line ")
                         .arg(maxXmlAttributes)),
                 qPrintable(whole.error()));
    }
    XmlAttributeGuard pieces;
    bool fed = true;
    for (int i = 0; i < document.size() && fed; i += 7) {
        fed = pieces.feed(document.mid(i, 7));
    }
    QCOMPARE(fed, accepted);
    XmlAttributeGuard utf16;
    const QString text = QString::fromUtf8(document);
    QCOMPARE(utf16.feed(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)),
             accepted);
}

void TestIoddBadInput::lengthsBeyondTheirDatatypeAreCapped_data()
{
    QTest::addColumn<QByteArray>("datatype");
    QTest::addColumn<int>("bitLength");
    QTest::addColumn<int>("fixedLength");
    QTest::addColumn<int>("items");
    QTest::newRow("record of 2^31 bits")
        << QByteArray("<Datatype xsi:type=\"RecordT\" bitLength=\"2147483648\"><RecordItem "
                      "subindex=\"1\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"UIntegerT\" "
                      "bitLength=\"8\"/></RecordItem></Datatype>")
        << 232 * 8 << 0 << 1;
    QTest::newRow("number of 2^32 bits")
        << QByteArray("<Datatype xsi:type=\"UIntegerT\" bitLength=\"4294967296\"/>") << 64 << 0
        << 0;
    QTest::newRow("integer of 1000 bits")
        << QByteArray("<Datatype xsi:type=\"IntegerT\" bitLength=\"1000\"/>") << 64 << 0 << 0;
    QTest::newRow("string of 2^31 - 1 characters")
        << QByteArray("<Datatype xsi:type=\"StringT\" fixedLength=\"2147483647\"/>") << 0 << 232
        << 0;
    QTest::newRow("octets beyond an ISDU")
        << QByteArray("<Datatype xsi:type=\"OctetStringT\" fixedLength=\"233\"/>") << 0 << 232 << 0;
    QTest::newRow("4 000 000 000 strings of 232 characters")
        << QByteArray("<Datatype xsi:type=\"ArrayT\" count=\"4000000000\"><SimpleDatatype "
                      "xsi:type=\"StringT\" fixedLength=\"232\"/></Datatype>")
        << 0 << 232 << 1;
    QTest::newRow("4 000 000 000 numbers of 2^32 bits")
        << QByteArray("<Datatype xsi:type=\"ArrayT\" count=\"4000000000\"><SimpleDatatype "
                      "xsi:type=\"UIntegerT\" bitLength=\"4294967296\"/></Datatype>")
        << 232 * 8 << 0 << 232 * 8 / 64;
    QTest::newRow("within the limits")
        << QByteArray("<Datatype xsi:type=\"StringT\" fixedLength=\"232\"/>") << 0 << 232 << 0;
}

// Lengths and counts are held to what the datatype can have before anything is sized by them.
void TestIoddBadInput::lengthsBeyondTheirDatatypeAreCapped()
{
    QFETCH(QByteArray, datatype);
    QFETCH(int, bitLength);
    QFETCH(int, fixedLength);
    QFETCH(int, items);
    auto document = loadXml(deviceXml("<VariableCollection><Variable id=\"V\" index=\"64\">" +
                                      datatype + "</Variable></VariableCollection>"));
    QVERIFY2(document->loadError.isEmpty(), qPrintable(document->loadError));
    const Variable *variable = findVariable(*document, "V");
    QVERIFY(variable);
    QCOMPARE(int(variable->datatype.bitLength), bitLength);
    QCOMPARE(int(variable->datatype.fixedLength), fixedLength);
    QCOMPARE(variable->recordItems.size(), items);
}

void TestIoddBadInput::hugeArraysAndSharedRecordsAreBounded()
{
    const QByteArray items = [] {
        QByteArray result;
        for (int i = 1; i <= 200; ++i) {
            result += "<RecordItem subindex=\"" + QByteArray::number(i) +
                      "\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"UIntegerT\" "
                      "bitLength=\"8\"/></RecordItem>";
        }
        return result;
    }();
    QByteArray variables;
    for (int i = 0; i < 1000; ++i) {
        variables += "<Variable id=\"V" + QByteArray::number(i) +
                     "\" index=\"64\"><DatatypeRef datatypeId=\"D_Big\"/></Variable>";
    }
    auto document = loadXml(deviceXml(
        "<DatatypeCollection><Datatype id=\"D_Big\" xsi:type=\"RecordT\" bitLength=\"8\">" + items +
        "</Datatype><Datatype id=\"D_Huge\" xsi:type=\"ArrayT\" count=\"4000000000\">"
        "<SimpleDatatype xsi:type=\"BooleanT\"/></Datatype></DatatypeCollection>"
        "<VariableCollection><Variable id=\"A\" index=\"70\"><DatatypeRef datatypeId=\"D_Huge\"/>"
        "</Variable>" +
        variables + "</VariableCollection>"));
    QCOMPARE(document->getVariables().size(), 1001);
    const Variable *array = findVariable(*document, "A");
    QCOMPARE(array->recordItems.size(), 232 * 8);
    qint64 total = 0;
    for (const Variable *variable : document->getVariables()) {
        total += variable->recordItems.size();
    }
    QCOMPARE(total, qint64(IODeviceT::maxResolvedItems));
    QCOMPARE(findVariable(*document, "V0")->recordItems.size(), 200);
}

void TestIoddBadInput::sharedValuesAndProcessDataAreBounded()
{
    QByteArray values;
    QByteArray items;
    for (int i = 1; i <= 200; ++i) {
        values += "<SingleValue value=\"" + QByteArray::number(i) + "\"/>";
        items += "<RecordItem subindex=\"" + QByteArray::number(i) +
                 "\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"BooleanT\"/></RecordItem>";
    }
    const QByteArray types = "<DatatypeCollection><Datatype id=\"D_Values\" "
                             "xsi:type=\"UIntegerT\" bitLength=\"8\">" +
                             values +
                             "</Datatype><Datatype id=\"D_Big\" xsi:type=\"RecordT\" "
                             "bitLength=\"200\">" +
                             items + "</Datatype></DatatypeCollection>";
    QByteArray variables;
    QByteArray processData;
    for (int i = 0; i < 1000; ++i) {
        variables += "<Variable id=\"V" + QByteArray::number(i) +
                     "\" index=\"64\"><DatatypeRef datatypeId=\"D_Values\"/></Variable>";
        processData += "<ProcessData id=\"P" + QByteArray::number(i) +
                       "\"><ProcessDataIn id=\"PI\" bitLength=\"200\"><DatatypeRef "
                       "datatypeId=\"D_Big\"/></ProcessDataIn></ProcessData>";
    }

    auto shared =
        loadXml(deviceXml(types + "<VariableCollection>" + variables + "</VariableCollection>"));
    qint64 total = 0;
    for (const Variable *variable : shared->getVariables()) {
        total += variable->datatype.singleValues.size();
    }
    QCOMPARE(total, qint64(IODeviceT::maxResolvedItems));
    QCOMPARE(findVariable(*shared, "V0")->datatype.singleValues.size(), 200);

    auto copied = loadXml(
        deviceXml(types + "<ProcessDataCollection>" + processData + "</ProcessDataCollection>"));
    total = 0;
    for (const ProcessDataT *pd :
         copied->deviceFunction()->processDataCollection.last()->processData.items()) {
        const DatatypeT *datatype = pd->processDataIn.last()->datatype.last();
        QVERIFY(datatype->complex && datatype->complex->recordT);
        total += datatype->complex->recordT->recordItem.size();
    }
    QCOMPARE(total, qint64(IODeviceT::maxResolvedItems));

    // Items whose reference finds nothing are not copied, yet looking them up costs as well.
    QByteArray dangling = "<DatatypeCollection><Datatype id=\"D_Refs\" xsi:type=\"RecordT\" "
                          "bitLength=\"200\">";
    for (int i = 1; i <= 200; ++i) {
        dangling += "<RecordItem subindex=\"" + QByteArray::number(i) +
                    "\" bitOffset=\"0\"><DatatypeRef datatypeId=\"D_None\"/></RecordItem>";
    }
    dangling += "</Datatype></DatatypeCollection><ProcessDataCollection>" +
                QByteArray(processData).replace("D_Big", "D_Refs") + "</ProcessDataCollection>";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("too many record items"));
    loadXml(deviceXml(dangling));
}

QTEST_GUILESS_MAIN(TestIoddBadInput)
#include "tst_ioddbadinput.moc"
