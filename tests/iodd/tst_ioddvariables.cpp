#include "iodd/iodevicet.h"
#include "iodd/variableresolver.h"
#include "ioddtestsupport.h"

#include <QtTest>

using namespace IoddTest;

namespace {

QStringList singleValues(const DatatypeInfo &info)
{
    QStringList result;
    for (const SingleValueEntry *entry : info.singleValues) {
        result << valueText(&entry->value) + '=' + entry->name;
    }
    return result;
}

QStringList ranges(const DatatypeInfo &info)
{
    QStringList result;
    for (const ValueRangeEntry *entry : info.valueRanges) {
        result << valueText(&entry->lower) + ".." + valueText(&entry->upper) + '=' + entry->name;
    }
    return result;
}

DatatypeValue holder(quint32 code)
{
    DatatypeValue value;
    value.code = code;
    return value;
}

} // namespace

class TestIoddVariables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void toBool_data();
    void toBool();
    void convertText_data();
    void convertText();
    void resetAndValueText_data();
    void resetAndValueText();
    void octetStringDefaults();
    void longTextsAreCut();

    void freshVariable();
    void datatypeByReference();
    void defaults();
    void typeCodesOfOctetStrings();
    void floatsAndBooleans();
    void records();
    void arrays();
    void detailedDeviceStatusHas64Items();
    void stdVariableRefFiltersValues();
    void stdVariableRefTakesDefaultsAndDescription();
    void unknownStdVariableStaysFresh();
    void everyVersionUsesTheStandardDefinitions_data();
    void everyVersionUsesTheStandardDefinitions();
    void variableOrder();

private:
    std::unique_ptr<IODeviceT> m_document;
};

void TestIoddVariables::initTestCase()
{
    m_document = loadDevice(dataPath("device.xml"));
    QCOMPARE(m_document->version, QString("V1.2.3"));
}

void TestIoddVariables::toBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("context");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("warning");
    QTest::newRow("TRUE") << "TRUE"
                          << "" << true << "";
    QTest::newRow("false") << "false"
                           << "ctx" << false << "";
    QTest::newRow("1") << "1"
                       << "" << true << "";
    QTest::newRow("0") << "0"
                       << "" << false << "";
    QTest::newRow("2") << "2"
                       << "ctx" << false << "WARNING: Unknown boolean value: \"ctx\" \"2\"";
    QTest::newRow("yes") << "yes"
                         << "ctx" << false
                         << "WARNING: Can't convert boolean string to integer: \"ctx\" \"yes\"";
    QTest::newRow("both empty") << ""
                                << "" << false << "";
    QTest::newRow("empty with context")
        << ""
        << "TI_X" << false << "WARNING: Can't convert boolean string to integer: \"TI_X\" \"\"";
}

void TestIoddVariables::toBool()
{
    QFETCH(QString, text);
    QFETCH(QString, context);
    QFETCH(bool, result);
    QFETCH(QString, warning);
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
            if (type == QtWarningMsg) {
                warnings << m;
            }
        });
    const bool value = ::toBool(text, context);
    qInstallMessageHandler(previous);
    QCOMPARE(value, result);
    QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList(warning));
}

void TestIoddVariables::convertText_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bool") << uint(BooleanCode) << "true"
                          << "1";
    QTest::newRow("uint") << uint(UIntegerCode) << "4294967295"
                          << "4294967295";
    QTest::newRow("uint bad") << uint(UIntegerCode) << "x12"
                              << "0";
    QTest::newRow("int") << uint(IntegerCode) << "-2147483648"
                         << "-2147483648";
    QTest::newRow("float") << uint(Float32Code) << "3.14159265"
                           << "3.14159";
    QTest::newRow("string") << uint(StringCode) << "Grüße"
                            << "Grüße";
    // Octets as IODDs write them, in any of their spellings, shown in one.
    QTest::newRow("octets") << uint(OctetStringCode) << "0x55,0xAA, 0x0 0x7F"
                            << "0x55,0xaa,0x00,0x7f";
    QTest::newRow("other") << uint(OtherCode) << "5"
                           << "";
}

void TestIoddVariables::convertText()
{
    QFETCH(uint, code);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    DatatypeValue value = holder(code);
    ::convertText(text, &value);
    QCOMPARE(valueText(&value), shown);
    QCOMPARE(value.code, code);
}

void TestIoddVariables::resetAndValueText_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bool") << uint(BooleanCode) << "0";
    QTest::newRow("uint") << uint(UIntegerCode) << "0";
    QTest::newRow("int") << uint(IntegerCode) << "0";
    QTest::newRow("float") << uint(Float32Code) << "0";
    QTest::newRow("string") << uint(StringCode) << "-";
    QTest::newRow("octets") << uint(OctetStringCode) << "";
    QTest::newRow("other") << uint(OtherCode) << "";
}

void TestIoddVariables::resetAndValueText()
{
    QFETCH(uint, code);
    QFETCH(QString, shown);
    DatatypeValue value = holder(code);
    value.value.uinteger = 0x7f7f7f7f;
    value.octets = QByteArray(DatatypeValue::capacity, '\x7f');
    resetValue(&value);
    QCOMPARE(valueText(&value), shown);
    if (code == OtherCode) {
        QCOMPARE(value.value.boolean, quint8(0));
    }
    // Codes the holder does not know stay untouched.
    DatatypeValue unknown = holder(9);
    unknown.value.uinteger = 99;
    resetValue(&unknown);
    QCOMPARE(unknown.value.uinteger, 99ull);
}

void TestIoddVariables::octetStringDefaults()
{
    DatatypeValue value = holder(OctetStringCode);
    ::convertText("0x12 0xAB0x7", &value, TextForm::RecordItemDefault);
    QCOMPARE(value.octets, QByteArray::fromHex("12ab07"));
    ::convertText("", &value, TextForm::RecordItemDefault);
    QCOMPARE(value.octets, QByteArray::fromHex("12ab07"));
    DatatypeValue number = holder(UIntegerCode);
    ::convertText("", &number, TextForm::RecordItemDefault);
    number.value.uinteger = 5;
    ::convertText("", &number, TextForm::RecordItemDefault);
    QCOMPARE(number.value.uinteger, 5ull);
}

void TestIoddVariables::longTextsAreCut()
{
    DatatypeValue value = holder(StringCode);
    ::convertText(QString(400, 'x'), &value);
    QCOMPARE(valueText(&value).size(), 259);
}

void TestIoddVariables::freshVariable()
{
    Variable variable;
    QCOMPARE(variable.accessRights, QString("rw"));
    QCOMPARE(variable.index, quint16(0));
    QCOMPARE(variable.value->code, 8u);
    QCOMPARE(variable.value->bitLength, 8u);
    QCOMPARE(variable.defaultValue->code, 8u);
    QCOMPARE(variable.defaultValue->bitLength, 8u);
    QVERIFY(!variable.hasDefault);
    QVERIFY(variable.recordItems.isEmpty());
}

void TestIoddVariables::datatypeByReference()
{
    const Variable *mode = findVariable(*m_document, "V_Mode");
    QVERIFY(mode);
    QCOMPARE(mode->index, quint16(64));
    QCOMPARE(mode->value->code, 1u);
    QCOMPARE(mode->datatype.typeName, QString("UIntegerT"));
    QCOMPARE(mode->datatype.datatypeId, QString("D_Mode"));
    QCOMPARE(mode->datatype.bitLength, 16u);
    QCOMPARE(mode->value->bitLength, 16u);
    QCOMPARE(singleValues(mode->datatype),
             QStringList({"1=Mode one", "2=Mode two", "3=Mode three"}));
    QVERIFY(!mode->hasDefault);
    QCOMPARE(valueText(mode->defaultValue), QString("3"));
    QCOMPARE(valueText(mode->value), QString("3"));
    QCOMPARE(mode->name, QString("Mode"));
    QCOMPARE(mode->nameTextId, QString("TI_ModeName"));
    QCOMPARE(mode->description, QString("Operating mode"));
    QCOMPARE(mode->descriptionTextId, QString("TI_ModeDesc"));

    // The referenced datatype itself, shared with the collection, stands in the slot.
    const VariableT *element = m_document->variableCollection()->variable.at(0);
    QCOMPARE(element->datatype.last(),
             m_document->deviceFunction()->datatypeCollection.last()->find("D_Mode"));
}

void TestIoddVariables::defaults()
{
    const Variable *count = findVariable(*m_document, "V_Count");
    QVERIFY(count->hasDefault);
    QCOMPARE(valueText(count->defaultValue), QString("2"));
    QCOMPARE(valueText(count->value), QString("2"));
    QCOMPARE(count->accessRights, QString("rw"));
    QVERIFY(count->description.isEmpty());

    // The default the IODD states survives the single values and ranges read after it.
    QTemporaryDir dir;
    auto document = loadDevice(writeFile(
        dir, "defaults.xml",
        deviceXml("<VariableCollection><Variable id=\"V\" index=\"9\" defaultValue=\"2\">"
                  "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"><SingleValue value=\"5\"/>"
                  "<SingleValue value=\"6\"/></Datatype></Variable>"
                  "<Variable id=\"F\" index=\"10\" defaultValue=\"1.5\">"
                  "<Datatype xsi:type=\"Float32T\"><SingleValue value=\"-INF\"/>"
                  "<ValueRange lowerValue=\"-3\" upperValue=\"3\"/></Datatype></Variable>"
                  "</VariableCollection>")));
    const Variable *variable = findVariable(*document, "V");
    QVERIFY(variable);
    QVERIFY(variable->hasDefault);
    QCOMPARE(valueText(variable->defaultValue), QString("2"));
    QCOMPARE(valueText(variable->value), QString("2"));
    const Variable *ranged = findVariable(*document, "F");
    QVERIFY(ranged->hasDefault);
    QCOMPARE(valueText(ranged->defaultValue), QString("1.5"));
    QCOMPARE(valueText(ranged->value), QString("1.5"));
    // No Name: the lookup of the empty id fails.
    QCOMPARE(variable->name, QString("failed"));

    // Unsigned single values of the upper half keep their value.
    auto wide = loadDevice(writeFile(
        dir, "wide.xml",
        deviceXml("<VariableCollection><Variable id=\"W\" index=\"9\"><Datatype "
                  "xsi:type=\"UIntegerT\" bitLength=\"32\"><SingleValue value=\"3000000000\"/>"
                  "<ValueRange lowerValue=\"4294967294\" upperValue=\"4294967295\"/></Datatype>"
                  "</Variable></VariableCollection>")));
    const Variable *w = findVariable(*wide, "W");
    QCOMPARE(valueText(&w->datatype.singleValues.first()->value), QString("3000000000"));
    QCOMPARE(valueText(&w->datatype.valueRanges.first()->upper), QString("4294967295"));
}

void TestIoddVariables::typeCodesOfOctetStrings()
{
    const Variable *tag = findVariable(*m_document, "V_Tag");
    QCOMPARE(tag->value->code, 5u);
    QCOMPARE(tag->datatype.fixedLength, 16u);
    QCOMPARE(tag->value->fixedLength, 16u);
    QCOMPARE(valueText(tag->value), QString());

    const Variable *setup = findVariable(*m_document, "V_Setup");
    const myRecordItem *code = setup->recordItems.at(2);
    QCOMPARE(code->nameTextId, QString("TI_SetupCode"));
    QCOMPARE(code->value->code, 5u);
    QCOMPARE(code->datatype.fixedLength, 2u);
}

void TestIoddVariables::floatsAndBooleans()
{
    const Variable *temperature = findVariable(*m_document, "V_Temperature");
    QCOMPARE(temperature->value->code, 3u);
    QCOMPARE(temperature->datatype.bitLength, 32u);
    QCOMPARE(temperature->value->bitLength, 32u);
    QVERIFY(temperature->dynamic);
    QCOMPARE(temperature->accessRights, QString("ro"));
    QCOMPARE(ranges(temperature->datatype), QStringList({"-40.5..125=Temperature range"}));
    // The range's lower bound went into the default holder.
    QCOMPARE(valueText(temperature->value), QString("-40.5"));

    const Variable *enabled = findVariable(*m_document, "V_Enabled");
    QCOMPARE(enabled->value->code, 0u);
    QCOMPARE(enabled->value->bitLength, 1u);
    QCOMPARE(enabled->defaultValue->bitLength, 1u);
    QVERIFY(enabled->excludedFromDataStorage);
    QCOMPARE(valueText(enabled->value), QString("0"));
}

void TestIoddVariables::records()
{
    const Variable *setup = findVariable(*m_document, "V_Setup");
    QCOMPARE(setup->value->code, 8u);
    QCOMPARE(setup->datatype.typeName, QString("RecordT"));
    QCOMPARE(setup->datatype.bitLength, 48u);
    QCOMPARE(setup->value->bitLength, 48u);
    QVERIFY(setup->datatype.subindexAccessSupported);
    // The reserved item is left out.
    QCOMPARE(setup->recordItems.size(), 4);

    const myRecordItem *level = setup->recordItems.at(0);
    QCOMPARE(level->subindex, 1u);
    QCOMPARE(level->bitOffset, 40u);
    QCOMPARE(level->index, 67u);
    QCOMPARE(level->value->code, 1u);
    QCOMPARE(level->value->bitLength, 8u);
    QCOMPARE(level->defaultValue->bitLength, 8u);
    QCOMPARE(level->name, QString("Level"));
    QCOMPARE(level->description, QString("Switching level"));
    QCOMPARE(level->accessRights, QString("rw"));
    QVERIFY(level->hasDefault);
    QCOMPARE(valueText(level->defaultValue), QString("7"));
    QCOMPARE(valueText(level->value), QString("7"));

    const myRecordItem *trim = setup->recordItems.at(1);
    QCOMPARE(trim->accessRights, QString("ro"));
    QCOMPARE(trim->value->code, 2u);
    QVERIFY(!trim->hasDefault);
    QVERIFY(trim->description.isEmpty());

    const myRecordItem *code = setup->recordItems.at(2);
    QVERIFY(code->hasDefault);
    QCOMPARE(quint8(code->defaultValue->octets.at(0)), quint8(0x12));
    QCOMPARE(quint8(code->value->octets.at(1)), quint8(0x34));

    // An item that names its datatype by DatatypeRef gets it from the standard collection.
    const myRecordItem *lock = setup->recordItems.at(3);
    QCOMPARE(lock->nameTextId, QString("TI_SetupLock"));
    QCOMPARE(lock->value->code, 0u);
    QCOMPARE(lock->value->bitLength, 1u);
    QCOMPARE(lock->bitOffset, 16u);
    QCOMPARE(lock->datatype.singleValues.size(), 2);

    QCOMPARE(setup->recordItemInfos.size(), 2);
    QCOMPARE(setup->recordItemInfos.at(1)->subindex, 4u);
    QVERIFY(setup->recordItemInfos.at(1)->modifiesOtherVariables);
    QCOMPARE(setup->recordItemInfos.at(1)->defaultValue, QString("0x12 0x34"));

    // Absent subindexAccessSupported is true, "false" is false.
    const Variable *locks = findVariable(*m_document, "V_DeviceAccessLocks");
    QVERIFY(!locks->datatype.subindexAccessSupported);
}

void TestIoddVariables::arrays()
{
    const Variable *samples = findVariable(*m_document, "V_Samples");
    QCOMPARE(samples->recordItems.size(), 4);
    QVERIFY(samples->datatype.subindexAccessSupported);
    QCOMPARE(samples->datatype.bitLength, 32u);
    QCOMPARE(samples->value->bitLength, 32u);
    // As IO-Link lays out arrays: element 1 in the first octets, numbered from 1.
    for (int i = 0; i < 4; ++i) {
        const myRecordItem *item = samples->recordItems.at(i);
        QCOMPARE(item->subindex, quint32(i + 1));
        QCOMPARE(item->bitOffset, quint32(3 - i) * 8);
        QCOMPARE(item->value->code, 1u);
        QCOMPARE(item->value->bitLength, 8u);
        QCOMPARE(item->index, 68u);
        QCOMPARE(item->accessRights, QString("rw"));
        QVERIFY(item->name.isEmpty());
    }

    // An array whose element is named by DatatypeRef.
    const Variable *trend = findVariable(*m_document, "V_Trend");
    QCOMPARE(trend->recordItems.size(), 3);
    QVERIFY(!trend->datatype.subindexAccessSupported);
    QCOMPARE(trend->recordItems.at(0)->bitOffset, 32u);
    QCOMPARE(trend->recordItems.at(2)->bitOffset, 0u);
    QCOMPARE(trend->recordItems.at(2)->subindex, 3u);
    QCOMPARE(trend->recordItems.at(2)->value->code, 2u);
    QCOMPARE(trend->datatype.bitLength, 48u);
}

void TestIoddVariables::detailedDeviceStatusHas64Items()
{
    const Variable *status = findVariable(*m_document, "V_DetailedDeviceStatus");
    QVERIFY(status);
    QCOMPARE(status->index, quint16(37));
    QCOMPARE(status->recordItems.size(), 64);
    QVERIFY(!status->datatype.subindexAccessSupported);
    QCOMPARE(status->datatype.fixedLength, 192u);
    QCOMPARE(status->datatype.bitLength, 0u);
    QCOMPARE(status->value->fixedLength, 192u);
    for (int i = 0; i < 64; ++i) {
        const myRecordItem *item = status->recordItems.at(i);
        QCOMPARE(item->subindex, 0u);
        QCOMPARE(item->bitOffset, quint32(i * 24));
        QCOMPARE(item->value->code, 5u);
        QCOMPARE(item->value->fixedLength, 3u);
    }
}

void TestIoddVariables::stdVariableRefFiltersValues()
{
    const Variable *command = findVariable(*m_document, "V_SystemCommand");
    QVERIFY(command);
    QCOMPARE(command->index, quint16(2));
    QCOMPARE(command->accessRights, QString("wo"));
    QVERIFY(command->modifiesOtherVariables);
    QCOMPARE(command->value->code, 1u);
    QCOMPARE(command->value->bitLength, 8u);
    QCOMPARE(singleValues(command->datatype),
             QStringList(
                 {"128=Fixture reset", "130=Fixture factory settings", "160=Teach", "161=Locate"}));
    QVERIFY(command->datatype.valueRanges.isEmpty());
    QCOMPARE(command->name, QString("Fixture system command"));
}

void TestIoddVariables::stdVariableRefTakesDefaultsAndDescription()
{
    const Variable *vendor = findVariable(*m_document, "V_VendorName");
    QVERIFY(vendor);
    QCOMPARE(vendor->index, quint16(16));
    QCOMPARE(vendor->value->code, 4u);
    QCOMPARE(vendor->datatype.fixedLength, 64u);
    QCOMPARE(vendor->datatype.encoding, QString("UTF-8"));
    QVERIFY(vendor->hasDefault);
    QCOMPARE(valueText(vendor->defaultValue), QString("Fixture Vendor"));
    QCOMPARE(valueText(vendor->value), QString("Fixture Vendor"));
    QCOMPARE(vendor->accessRights, QString("ro"));

    const Variable *command = findVariable(*m_document, "V_SystemCommand");
    QCOMPARE(command->description, QString("Fixture system command description"));

    // A StdRecordItemRef default reaches its record item.
    const Variable *locks = findVariable(*m_document, "V_DeviceAccessLocks");
    QCOMPARE(locks->recordItems.size(), 4);
    QVERIFY(!locks->recordItems.at(0)->hasDefault);
    QVERIFY(locks->recordItems.at(1)->hasDefault);
    QCOMPARE(valueText(locks->recordItems.at(1)->value), QString("1"));
    QCOMPARE(locks->recordItems.at(1)->name, QString("Fixture data storage"));
    QCOMPARE(locks->recordItems.at(0)->value->code, 0u);
}

void TestIoddVariables::unknownStdVariableStaysFresh()
{
    // The loader resolves it; the entry exists but carries nothing.
    const QList<Variable *> all = m_document->getVariables();
    const Variable *unknown = all.at(4);
    QVERIFY(unknown->id.isEmpty());
    QCOMPARE(unknown->index, quint16(0));
    QCOMPARE(unknown->value->code, 8u);
}

void TestIoddVariables::everyVersionUsesTheStandardDefinitions_data()
{
    // The document revision is the vendor's: real IODD 1.1 files read V1.0.1 (AL002) or V1.0.18.
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("V1.0.1") << QByteArray("V1.0.1");
    QTest::newRow("V1.0.1 beta") << QByteArray("V1.0.1 beta");
    QTest::newRow("V1.0.11") << QByteArray("V1.0.11");
    QTest::newRow("V1.0.18") << QByteArray("V1.0.18");
    QTest::newRow("V1.0") << QByteArray("V1.0");
}

void TestIoddVariables::everyVersionUsesTheStandardDefinitions()
{
    QFETCH(QByteArray, version);
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, "old.xml",
        deviceXml("<VariableCollection><StdVariableRef id=\"V_SystemCommand\"/>"
                  "<Variable id=\"V_X\" index=\"70\"><DatatypeRef datatypeId=\"STD_D_LockUnlock\"/>"
                  "</Variable></VariableCollection><EventCollection><StdEventRef code=\"16384\"/>"
                  "</EventCollection>",
                  {}, version));
    auto document = loadDevice(path, "en");
    QCOMPARE(document->version, QString(version));
    const Variable *command = document->getVariables().at(0);
    QCOMPARE(command->id, QString("V_SystemCommand"));
    QCOMPARE(command->index, quint16(2));
    const Variable *x = findVariable(*document, "V_X");
    QCOMPARE(x->value->code, 0u);
    QCOMPARE(document->eventList.size(), 1);
    QCOMPARE(document->eventList.first()->nameTextId, QString("STD_TN_0x4000"));
}

void TestIoddVariables::variableOrder()
{
    QStringList ids;
    for (const Variable *variable : m_document->getVariables()) {
        ids << variable->id;
    }
    QCOMPARE(ids, QStringList({"V_VendorName", "V_SystemCommand", "V_DeviceAccessLocks",
                               "V_DetailedDeviceStatus", "", "V_Mode", "V_Count", "V_Tag",
                               "V_Setup", "V_Samples", "V_Temperature", "V_Enabled", "V_Trend"}));
}

QTEST_GUILESS_MAIN(TestIoddVariables)
#include "tst_ioddvariables.moc"
