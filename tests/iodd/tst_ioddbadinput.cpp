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
