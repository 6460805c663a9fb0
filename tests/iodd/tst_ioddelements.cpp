#include "iodd/datatypes.h"
#include "iodd/elementreader.h"
#include "iodd/iodevicet.h"
#include "ioddtestsupport.h"

#include <QtTest>

#include <functional>
#include <typeinfo>

using namespace IoddTest;

namespace {

using Factory = std::function<IOLinkKlasse *()>;

QString attributeNames(const IOLinkKlasse &object)
{
    QStringList names;
    for (const AttributeDescriptor *attribute : object.attributes()) {
        names << attribute->name;
    }
    return names.join(' ');
}

QString slotTags(const IOLinkKlasse &object)
{
    QStringList tags;
    for (const ChildSlot *slot : object.childSlots()) {
        tags << slot->tag();
    }
    return tags.join(' ');
}

// Reads xml into a fresh object of the root's class, the way the loader does.
template<class Root>
std::unique_ptr<Root> readTree(const QByteArray &xml, const QString &tag = QString())
{
    std::unique_ptr<Root> root(new Root);
    if (!tag.isEmpty()) {
        root->tagName = tag;
    }
    QString error;
    return readXml(xml, root.get(), &error) ? std::move(root) : nullptr;
}

// An element that counts its deletions, and an owner with one slot of them.
class CountedT : public IOLinkKlasse
{
    IODD_ELEMENT(CountedT)
    ~CountedT() override { ++deleted; }
    static int deleted;
};
int CountedT::deleted = 0;

class CountedOwnerT : public IOLinkKlasse
{
    IODD_ELEMENT(CountedOwnerT)
    Slot<CountedT> counted{this, "Counted"};
};

} // namespace

Q_DECLARE_METATYPE(Factory)
Q_DECLARE_METATYPE(DatatypeKind)

class TestIoddElements : public QObject
{
    Q_OBJECT

private slots:
    void declarations_data();
    void declarations();
    void absentChildrenReadAsOneSharedPrototype();
    void slotsDeleteWhatTheyOwnOnly();
    void cloneGivesAnEmptyObjectOfTheSameClass();
    void missingChildrenReadAsEmpty();
    void repeatedChildrenInDocumentOrder();
    void positionsSkipCommentsOnly();
    void tagsAndAttributesMatchExactly();
    void readingTwiceAppends();
    void typedStep_data();
    void typedStep();
    void simpleDatatypeIsFilledInPlace();
    void recordReadThroughTheDatatype();
    void datatypeKind_data();
    void datatypeKind();
    void copiesOfStandardDatatypes();
    void processDataTypes();
    void eventListPutsDeviceEventsFirst();
    void userInterfaceAndProfile();
};

void TestIoddElements::declarations_data()
{
    QTest::addColumn<Factory>("create");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("childTags");

    // Tag, attribute names and child tags as the IODD schema spells them, in declaration order.
#define ROW(Class, tag, attributes, children)                                                      \
    QTest::newRow(#Class) << Factory([] { return new Class; }) << QString(tag)                     \
                          << QString(attributes) << QString(children)
    ROW(IODeviceT, "IODevice", "",
        "DocumentInfo ProfileHeader ProfileBody CommNetworkProfile ExternalTextCollection Stamp");
    ROW(IODDStandardDefinitionsT, "IODDStandardDefinitions", "",
        "DocumentInfo DatatypeCollection VariableCollection ErrorTypeCollection EventCollection "
        "ExternalTextCollection Stamp");
    ROW(IODDStandardUnitDefinitionsT, "IODDStandardUnitDefinitions", "",
        "DocumentInfo UnitCollection ExternalTextCollection Stamp");
    ROW(ExternalTextDocumentT, "ExternalTextDocument", "", "DocumentInfo Language Stamp");
    ROW(DocumentInfoT, "", "version releaseDate copyright", "");
    ROW(ProfileHeaderT, "",
        "ProfileIdentification ProfileRevision ProfileName ProfileSource ProfileClassID",
        "ISO15745Reference");
    ROW(IOS15745ReferenceT, "", "ISO15745Part ISO15745Edition ProfileTechnology", "");
    ROW(ProfileBodyT, "", "", "DeviceIdentity DeviceFunction");
    ROW(DeviceIdentityT, "", "vendorId vendorName deviceId additionalDeviceIds",
        "VendorText VendorUrl DeviceName DeviceFamily DeviceVariantCollection");
    ROW(DeviceVariantCollectionT, "", "", "DeviceVariant");
    ROW(DeviceVariantT, "", "productId deviceSymbol deviceIcon",
        "Name Description ProductName ProductText");
    ROW(DeviceFunctionT, "", "",
        "Features DatatypeCollection VariableCollection ProcessDataCollection "
        "ErrorTypeCollection EventCollection UserInterface");
    ROW(FeaturesT, "", "blockParameter dataStorage profileCharacteristic", "SupportedAccessLocks");
    ROW(SupportedAccessLocksT, "", "parameter dataStorage localParameterization localUserInterface",
        "");
    ROW(ExternalTextCollectionT, "", "", "PrimaryLanguage Language");
    ROW(PrimaryLanguageT, "", "xml:lang", "Text TextRedefine");
    ROW(TextDefinitionT, "", "id value", "");
    ROW(TextRefT, "", "textId", "");
    ROW(UnitCollectionT, "", "", "Unit");
    ROW(UnitT, "", "code abbr textId", "");
    ROW(StampT, "", "crc", "Checker");
    ROW(CheckerT, "", "name version", "");

    ROW(DatatypeCollectionT, "", "", "Datatype");
    ROW(DatatypeT, "", "id xsi:type", "");
    ROW(DatatypeRefT, "", "datatypeId", "");
    ROW(SimpleDatatypeT, "", "xsi:type", "");
    ROW(ComplexDatatypeT, "", "", "");
    ROW(BooleanT, "", "", "SingleValue");
    ROW(UIntegerT, "", "bitLength", "SingleValue ValueRange");
    ROW(IntegerT, "", "bitLength", "SingleValue ValueRange");
    ROW(Float32T, "", "", "SingleValue ValueRange");
    ROW(StringT, "", "fixedLength encoding", "");
    ROW(OctetStringT, "", "fixedLength", "");
    ROW(TimeT, "", "", "");
    ROW(TimeSpanT, "", "", "");
    ROW(ArrayT, "", "count subindexAccessSupported", "SimpleDatatype DatatypeRef");
    ROW(RecordT, "", "bitLength subindexAccessSupported", "RecordItem");
    ROW(RecordItemT, "", "subindex bitOffset accessRightRestriction",
        "SimpleDatatype DatatypeRef Name Description");
    ROW(SingleValueT, "", "value", "Name");
    ROW(ValueRangeT, "", "lowerValue upperValue", "Name");
    ROW(ProcessDataInUnionT, "", "", "");
    ROW(ProcessDataOutUnionT, "", "", "");
    ROW(VariableCollectionT, "", "",
        "StdDirectParameterRef StdVariableRef DirectParameterOverlay Variable");
    ROW(VariableT, "",
        "accessRights dynamic modifiesOtherVariables excludedFromDataStorage index id "
        "defaultValue",
        "Datatype DatatypeRef RecordItemInfo Name Description");
    ROW(StdVariableRefT, "",
        "accessRights dynamic modifiesOtherVariables excludedFromDataStorage id defaultValue "
        "fixedLengthRestriction excludedFromDataStorage",
        "Datatype DatatypeRef RecordItemInfo Name Description StdSingleValueRef SingleValue "
        "ValueRange StdRecordItemRef");
    ROW(DirectParameterOverlayT, "",
        "accessRights dynamic modifiesOtherVariables excludedFromDataStorage id",
        "Datatype DatatypeRef RecordItemInfo Name Description");
    ROW(StdDirectParameterRefT, "",
        "accessRights dynamic modifiesOtherVariables excludedFromDataStorage id",
        "Datatype DatatypeRef RecordItemInfo Name Description");
    ROW(StdSingleValueRefT, "", "value", "");
    ROW(StdRecordItemRefT, "", "defaultValue subindex", "StdSingleValueRef SingleValue ValueRange");
    ROW(RecordItemInfoT, "", "subindex defaultValue modifiesOtherVariables excludedFromDataStorage",
        "");

    ROW(UserInterfaceT, "", "",
        "ProcessDataRefCollection MenuCollection ObserverRoleMenuSet MaintenanceRoleMenuSet "
        "SpecialistRoleMenuSet");
    ROW(MenuCollectionT, "", "", "Menu");
    ROW(MenuT, "", "id", "Name VariableRef RecordItemRef MenuRef");
    ROW(MenuSetT, "", "", "IdentificationMenu ParameterMenu ObservationMenu DiagnosisMenu");
    ROW(UIMenuRefSimpleT, "", "menuId", "");
    ROW(UIMenuRefT, "", "menuId", "Condition");
    ROW(UIVariableRefT, "",
        "variableId gradient offset unitCode accessRightRestriction displayFormat", "Button");
    ROW(UIRecordItemRefT, "",
        "variableId subindex gradient offset unitCode accessRightRestriction displayFormat",
        "Button");
    ROW(ButtonT, "", "buttonValue", "Description ActionStartedMessage");
    ROW(ConditionT, "", "variableId subindex value", "");
    ROW(ProcessDataCollectionT, "", "", "ProcessData");
    ROW(ProcessDataT, "", "id", "Condition ProcessDataIn ProcessDataOut");
    ROW(ProcessDataItemT, "", "id bitLength", "Name Datatype DatatypeRef");
    ROW(ProcessDataRefCollectionT, "", "", "ProcessDataRef");
    ROW(ProcessDataRefT, "", "processDataId", "ProcessDataInfo ProcessDataRecordItemInfo");
    ROW(ProcessDataInfoT, "", "gradient offset unitCode displayFormat", "");
    ROW(ProcessDataRecordItemInfoT, "", "gradient offset unitCode displayFormat subindex", "");
    ROW(EventCollectionT, "", "", "StdEventRef Event");
    ROW(EventDescT, "", "code type", "Name Description");
    ROW(StdEventRefT, "", "code", "");
    ROW(ErrorTypeCollectionT, "", "", "StdErrorTypeRef ErrorType");
    ROW(ErrorType129T, "", "code additionalCode", "Name Description");
    ROW(StdErrorTypeRefT, "", "code additionalCode", "");
    ROW(IOLinkCommNetworkProfileT, "", "iolinkRevision compatibleWith", "TransportLayers Test");
    ROW(IOLinkTransportLayersT, "", "", "PhysicalLayer");
    ROW(IOLinkPhysicalLayerT, "", "bitrate minCycleTime sioSupported mSequenceCapability",
        "Connection");
    ROW(ConnectionT, "", "connectionSymbol", "ProductRef Description WireX");
    ROW(ProductRefT, "", "productId", "");
    ROW(WireT, "", "color function", "Name");
    ROW(IOLinkTestT, "", "", "Config1 Config2 Config3 Config7");
    ROW(IOLinkTestConfigT, "", "index testValue", "");
    ROW(IOLinkTestConfig7T, "", "index", "EventTrigger");
    ROW(IOLinkTestEventT, "", "appearValue disappearValue", "");
#undef ROW
}

void TestIoddElements::declarations()
{
    QFETCH(Factory, create);
    QFETCH(QString, tag);
    QFETCH(QString, attributes);
    QFETCH(QString, childTags);
    std::unique_ptr<IOLinkKlasse> object(create());
    QCOMPARE(object->tagName, tag);
    QCOMPARE(attributeNames(*object), attributes);
    QCOMPARE(slotTags(*object), childTags);
}

void TestIoddElements::absentChildrenReadAsOneSharedPrototype()
{
    IODeviceT device;
    ProfileBodyT *body = device.profileBody.last();
    QCOMPARE(device.profileBody.size(), 0);
    QVERIFY(!device.profileBody.isPresent());
    QCOMPARE(body, Slot<ProfileBodyT>::prototype());
    // One empty element per class, shared by every slot and document, and nothing below it.
    IODeviceT other;
    QCOMPARE(other.profileBody.last(), body);
    MenuT *menu =
        body->deviceFunction.last()->userInterface.last()->menuCollection.last()->menu.last();
    QCOMPARE(menu, Slot<MenuT>::prototype());
    QVERIFY(menu->variableRef.isEmpty());
    QVERIFY(menu->variableRef.last()->button.last()->description.last()->textId.value.isEmpty());
    QVERIFY(menu->id.value.isEmpty());
    // One class under two tags gets one slot per tag; the elements read carry the slot's tag.
    auto document =
        readTree<IODeviceT>("<IODevice><ExternalTextCollection><PrimaryLanguage xml:lang=\"en\"/>"
                            "<Language xml:lang=\"de\"/></ExternalTextCollection></IODevice>");
    QVERIFY(document);
    const ExternalTextCollectionT *texts = document->externalTextCollection.last();
    QCOMPARE(texts->primaryLanguage.tag(), QString("PrimaryLanguage"));
    QCOMPARE(texts->language.tag(), QString("Language"));
    QCOMPARE(texts->primaryLanguage.last()->tagName, QString("PrimaryLanguage"));
    QCOMPARE(texts->language.last()->tagName, QString("Language"));
}

void TestIoddElements::slotsDeleteWhatTheyOwnOnly()
{
    CountedT::deleted = 0;
    auto source = std::make_unique<CountedOwnerT>();
    CountedT *first = source->counted.appendNew();
    CountedT *second = new CountedT;
    source->counted.append(second);
    QCOMPARE(first->tagName, QString("Counted"));
    {
        // Borrowing everything replaces (and deletes) the slot's own element.
        CountedOwnerT all;
        all.counted.appendNew();
        all.counted.borrowAll(source->counted);
        QCOMPARE(CountedT::deleted, 1);
        QCOMPARE(all.counted.items(), (QList<CountedT *>{first, second}));
        QVERIFY(all.counted.isBorrowed(0) && all.counted.isBorrowed(1));

        // Borrowing as the last element replaces the last own one, or appends.
        CountedOwnerT last;
        CountedT *kept = last.counted.appendNew();
        last.counted.appendNew();
        last.counted.borrowAsLast(second);
        QCOMPARE(CountedT::deleted, 2);
        QCOMPARE(last.counted.items(), (QList<CountedT *>{kept, second}));
        QVERIFY(!last.counted.isBorrowed(0));
        QVERIFY(last.counted.isBorrowed(1));
        CountedOwnerT empty;
        empty.counted.borrowAsLast(first);
        QCOMPARE(empty.counted.last(), first);
    }
    // The borrowers deleted only their own (kept); the borrowed ones live with their owner.
    QCOMPARE(CountedT::deleted, 3);
    QCOMPARE(source->counted.size(), 2);
    source.reset();
    QCOMPARE(CountedT::deleted, 5);
}

void TestIoddElements::cloneGivesAnEmptyObjectOfTheSameClass()
{
    auto document = readTree<IODeviceT>(
        deviceXml("<VariableCollection><Variable id=\"V_A\" index=\"5\"><Name textId=\"T\"/>"
                  "</Variable></VariableCollection>"));
    QVERIFY(document);
    VariableT *variable = document->deviceFunction()->variableCollection.last()->variable.last();
    QCOMPARE(variable->id.value, QString("V_A"));
    std::unique_ptr<IOLinkKlasse> copy(variable->clone());
    QCOMPARE(typeid(*copy), typeid(VariableT));
    auto *fresh = static_cast<VariableT *>(copy.get());
    QCOMPARE(fresh->tagName, QString("Variable"));
    QVERIFY(fresh->id.value.isEmpty());
    QVERIFY(fresh->index.value.isEmpty());
    QCOMPARE(fresh->name.size(), 0);
    QCOMPARE(fresh->position, 0u);
    QCOMPARE(fresh->attributes().size(), variable->attributes().size());
    QVERIFY(fresh->attributes().first() != variable->attributes().first());
}

void TestIoddElements::missingChildrenReadAsEmpty()
{
    auto document = readTree<IODeviceT>(deviceXml("<VariableCollection/>"));
    QVERIFY(document);
    ProfileBodyT *body = document->profileBody.last();
    QCOMPARE(body->deviceIdentity.size(), 0);
    QCOMPARE(body->deviceIdentity.last()->vendorId.value, QString());
    QCOMPARE(body->deviceFunction.size(), 1);
    ProcessDataT fresh;
    QCOMPARE(fresh.processDataOut.size(), 0);
    QVERIFY(fresh.processDataOut.last()->id.value.isEmpty());
    QVERIFY(fresh.processDataOut.last()->bitLength.value.isEmpty());
}

void TestIoddElements::repeatedChildrenInDocumentOrder()
{
    auto document =
        readTree<IODeviceT>("<IODevice><ExternalTextCollection><PrimaryLanguage xml:lang=\"en\"/>"
                            "<Language xml:lang=\"de\"><Text id=\"a\" value=\"A\"/></Language>"
                            "<Language xml:lang=\"fr\"/></ExternalTextCollection></IODevice>");
    QVERIFY(document);
    const ExternalTextCollectionT *texts = document->externalTextCollection.last();
    QCOMPARE(texts->language.size(), 2);
    QCOMPARE(texts->language.at(0)->xmlLang.value, QString("de"));
    QCOMPARE(texts->language.at(1)->xmlLang.value, QString("fr"));
    QCOMPARE(texts->language.at(0)->text.size(), 1);
    QCOMPARE(texts->primaryLanguage.size(), 1);
}

void TestIoddElements::positionsSkipCommentsOnly()
{
    auto document = readTree<IODeviceT>(
        deviceXml("<VariableCollection><Variable id=\"a\"/><!-- note --><Variable id=\"b\"/>"
                  "text<Variable id=\"c\"/><?pi data?><Variable id=\"d\"/></VariableCollection>"
                  "<UserInterface><MenuCollection><Menu id=\"m\"><VariableRef variableId=\"x\"/>"
                  "<MenuRef menuId=\"n\"/><!-- between --><VariableRef variableId=\"y\"/></Menu>"
                  "</MenuCollection></UserInterface>"));
    QVERIFY(document);
    const VariableCollectionT *variables = document->deviceFunction()->variableCollection.last();
    QCOMPARE(variables->variable.size(), 4);
    QCOMPARE(variables->variable.at(0)->position, 0u);
    QCOMPARE(variables->variable.at(1)->position, 1u);
    // A text node and a processing instruction count.
    QCOMPARE(variables->variable.at(2)->position, 3u);
    QCOMPARE(variables->variable.at(3)->position, 5u);

    const MenuT *menu =
        document->deviceFunction()->userInterface.last()->menuCollection.last()->menu.last();
    const quint32 first = menu->variableRef.at(0)->position;
    const quint32 between = menu->menuRef.at(0)->position;
    const quint32 second = menu->variableRef.at(1)->position;
    QVERIFY(first < between && between < second);
}

void TestIoddElements::tagsAndAttributesMatchExactly()
{
    auto document = readTree<IODeviceT>(deviceXml(
        "<VariableCollection><variable id=\"lower\"/><Variable id=\"V\" mandatory=\"true\" "
        "ID=\"upper\"/></VariableCollection>"));
    QVERIFY(document);
    const VariableCollectionT *variables = document->deviceFunction()->variableCollection.last();
    QCOMPARE(variables->variable.size(), 1);
    const VariableT *variable = variables->variable.last();
    QCOMPARE(variable->id.value, QString("V"));
    for (const AttributeDescriptor *attribute : variable->attributes()) {
        QVERIFY(attribute->name != "mandatory");
    }
}

void TestIoddElements::readingTwiceAppends()
{
    ExternalTextDocumentT document;
    for (const QByteArray lang : {"de", "fr"}) {
        QString error;
        QVERIFY(readXml("<ExternalTextDocument><DocumentInfo version=\"" + lang +
                            "\"/><Language xml:lang=\"" + lang + "\"/></ExternalTextDocument>",
                        &document, &error));
    }
    QCOMPARE(document.language.size(), 2);
    QCOMPARE(document.language.at(0)->xmlLang.value, QString("de"));
    QCOMPARE(document.language.at(1)->xmlLang.value, QString("fr"));
    QCOMPARE(document.documentInfo.size(), 2);
}

void TestIoddElements::typedStep_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("holder");
    QTest::newRow("UIntegerT") << "UIntegerT"
                               << "uinteger";
    QTest::newRow("IntegerT") << "IntegerT"
                              << "integer";
    QTest::newRow("BooleanT") << "BooleanT"
                              << "boolean";
    QTest::newRow("Float32T") << "Float32T"
                              << "float32";
    QTest::newRow("OctetStringT") << "OctetStringT"
                                  << "octetString";
    QTest::newRow("StringT") << "StringT"
                             << "string";
    QTest::newRow("TimeSpanT") << "TimeSpanT"
                               << "timeSpan";
    QTest::newRow("TimeT") << "TimeT"
                           << "time";
    QTest::newRow("RecordT") << "RecordT"
                             << "record";
    QTest::newRow("ArrayT") << "ArrayT"
                            << "array";
    QTest::newRow("ProcessDataInUnionT") << "ProcessDataInUnionT"
                                         << "pdIn";
    QTest::newRow("ProcessDataOutUnionT") << "ProcessDataOutUnionT"
                                          << "pdOut";
    QTest::newRow("prefixed") << "iodd:UIntegerT"
                              << "uinteger";
    QTest::newRow("unknown") << "Unsigned8T"
                             << "";
    QTest::newRow("lower case") << "uintegert"
                                << "";
}

void TestIoddElements::typedStep()
{
    QFETCH(QString, type);
    QFETCH(QString, holder);
    auto collection = readTree<DatatypeCollectionT>(
        "<DatatypeCollection><Datatype id=\"D\" xsi:type=\"" + type.toUtf8() +
            "\" bitLength=\"8\"/></DatatypeCollection>",
        "DatatypeCollection");
    QVERIFY(collection);
    const DatatypeT *datatype = collection->find("D");
    QVERIFY(datatype);
    QCOMPARE(datatype->xsiType.value, type);
    QStringList found;
    if (const SimpleDatatypeT *simple = datatype->simple.get()) {
        QCOMPARE(simple->xsiType.value, type);
        if (simple->uintegerT)
            found << "uinteger";
        if (simple->integerT)
            found << "integer";
        if (simple->booleanT)
            found << "boolean";
        if (simple->float32T)
            found << "float32";
        if (simple->octetStringT)
            found << "octetString";
        if (simple->stringT)
            found << "string";
        if (simple->timeSpanT)
            found << "timeSpan";
        if (simple->timeT)
            found << "time";
        if (simple->uintegerT) {
            QCOMPARE(simple->uintegerT->bitLength.value, QString("8"));
        }
    }
    if (const ComplexDatatypeT *complex = datatype->complex.get()) {
        QCOMPARE(complex->xsiType.value, type);
        if (complex->recordT)
            found << "record";
        if (complex->arrayT)
            found << "array";
    }
    if (dynamic_cast<ProcessDataInUnionT *>(datatype->processDataUnion.get()))
        found << "pdIn";
    if (dynamic_cast<ProcessDataOutUnionT *>(datatype->processDataUnion.get()))
        found << "pdOut";
    QCOMPARE(found.join(' '), holder);
}

void TestIoddElements::simpleDatatypeIsFilledInPlace()
{
    auto collection = readTree<DatatypeCollectionT>(
        "<DatatypeCollection><Datatype id=\"D\" xsi:type=\"UIntegerT\" bitLength=\"8\">"
        "<SingleValue value=\"1\"><Name textId=\"one\"/></SingleValue></Datatype>"
        "<Datatype id=\"R\" xsi:type=\"RecordT\"><RecordItem subindex=\"1\">"
        "<SimpleDatatype xsi:type=\"StringT\" fixedLength=\"4\" encoding=\"UTF-8\"/>"
        "</RecordItem></Datatype></DatatypeCollection>",
        "DatatypeCollection");
    QVERIFY(collection);
    const DatatypeT *datatype = collection->find("D");
    QVERIFY(datatype->simple);
    QCOMPARE(datatype->id.value, QString("D"));
    QCOMPARE(datatype->simple->uintegerT->bitLength.value, QString("8"));
    QCOMPARE(datatype->simple->uintegerT->singleValue.size(), 1);
    QCOMPARE(datatype->simple->uintegerT->singleValue.last()->name.last()->textId.value,
             QString("one"));

    const RecordItemT *item = collection->find("R")->complex->recordT->recordItem.last();
    const SimpleDatatypeT *simple = item->simpleDatatype.last();
    QCOMPARE(simple->tagName, QString("SimpleDatatype"));
    QVERIFY(simple->stringT);
    QCOMPARE(simple->stringT->fixedLength.value, QString("4"));
    QCOMPARE(simple->stringT->encoding.value, QString("UTF-8"));
    // The element reads the typed object's attributes as its own.
    QCOMPARE(attributeNames(*simple), QString("xsi:type fixedLength encoding"));
}

void TestIoddElements::recordReadThroughTheDatatype()
{
    auto collection = readTree<DatatypeCollectionT>(
        "<DatatypeCollection><Datatype id=\"R\" xsi:type=\"RecordT\" bitLength=\"16\" "
        "subindexAccessSupported=\"false\"><RecordItem subindex=\"1\" bitOffset=\"8\"/>"
        "<RecordItem subindex=\"2\" bitOffset=\"0\"/></Datatype></DatatypeCollection>",
        "DatatypeCollection");
    QVERIFY(collection);
    const DatatypeT *datatype = collection->find("R");
    QCOMPARE(attributeNames(*datatype), QString("id xsi:type bitLength subindexAccessSupported"));
    QCOMPARE(slotTags(*datatype), QString("RecordItem"));
    const RecordT *record = datatype->complex->recordT.get();
    QCOMPARE(record->bitLength.value, QString("16"));
    QCOMPARE(record->subindexAccessSupported.value, QString("false"));
    QCOMPARE(record->recordItem.size(), 2);
    QCOMPARE(record->recordItem.at(0)->bitOffset.value, QString("8"));
}

void TestIoddElements::datatypeKind_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<DatatypeKind>("kind");
    QTest::addColumn<quint32>("code");
    QTest::newRow("BooleanT") << "BooleanT" << DatatypeKind::Boolean << 0u;
    QTest::newRow("UIntegerT") << "UIntegerT" << DatatypeKind::UInteger << 1u;
    QTest::newRow("IntegerT") << "IntegerT" << DatatypeKind::Integer << 2u;
    QTest::newRow("Float32T") << "Float32T" << DatatypeKind::Float32 << 3u;
    QTest::newRow("StringT") << "StringT" << DatatypeKind::String << 4u;
    QTest::newRow("OctetStringT") << "OctetStringT" << DatatypeKind::OctetString << 5u;
    QTest::newRow("TimeT") << "TimeT" << DatatypeKind::Time << 6u;
    QTest::newRow("TimeSpanT") << "TimeSpanT" << DatatypeKind::TimeSpan << 7u;
    QTest::newRow("ArrayT") << "ArrayT" << DatatypeKind::Array << 8u;
    QTest::newRow("RecordT") << "RecordT" << DatatypeKind::Record << 8u;
    QTest::newRow("ProcessDataInUnionT")
        << "ProcessDataInUnionT" << DatatypeKind::ProcessDataIn << 8u;
    QTest::newRow("ProcessDataOutUnionT")
        << "ProcessDataOutUnionT" << DatatypeKind::ProcessDataOut << 8u;
    QTest::newRow("prefixed") << "iodd:UIntegerT" << DatatypeKind::UInteger << 1u;
    // Names that only contain a type name are other types (value types of single values).
    QTest::newRow("contains a name") << "UIntegerValueT" << DatatypeKind::Other << 8u;
    QTest::newRow("empty") << "" << DatatypeKind::Other << 8u;
    QTest::newRow("lower case") << "booleant" << DatatypeKind::Other << 8u;
}

void TestIoddElements::datatypeKind()
{
    QFETCH(QString, type);
    QFETCH(DatatypeKind, kind);
    QFETCH(quint32, code);
    QCOMPARE(datatypeKindOf(type), kind);
    QCOMPARE(quint32(datatypeCode(kind)), code);

    // The kind is decided while reading and travels with the element and its copies.
    auto collection = readTree<DatatypeCollectionT>(
        "<DatatypeCollection><Datatype id=\"D\" xsi:type=\"" + type.toUtf8() +
            "\"/><Datatype id=\"R\" xsi:type=\"RecordT\"><RecordItem subindex=\"1\">"
            "<SimpleDatatype xsi:type=\"" +
            type.toUtf8() + "\"/></RecordItem></Datatype></DatatypeCollection>",
        "DatatypeCollection");
    QVERIFY(collection);
    const DatatypeT *datatype = collection->find("D");
    QCOMPARE(datatype->kind, kind);
    if (datatype->simple) {
        QCOMPARE(datatype->simple->kind, kind);
        SimpleDatatypeT copy;
        copySimpleDatatype(datatype->simple.get(), &copy);
        QCOMPARE(copy.kind, kind);
    }
    if (datatype->complex) {
        QCOMPARE(datatype->complex->kind, kind);
    }
    const SimpleDatatypeT *itemType =
        collection->find("R")->complex->recordT->recordItem.last()->simpleDatatype.last();
    QCOMPARE(itemType->kind, kind);
}

void TestIoddElements::copiesOfStandardDatatypes()
{
    auto document = fixtureDocument("en");
    const DatatypeCollectionT *standard = document->standardDefinitions->datatypeCollection.last();

    SimpleDatatypeT lockCopy;
    copySimpleDatatype(standard->find("STD_D_LockUnlock")->simple.get(), &lockCopy);
    QCOMPARE(lockCopy.xsiType.value, QString("BooleanT"));
    QVERIFY(lockCopy.booleanT);
    QCOMPARE(lockCopy.booleanT->singleValue.size(), 2);
    QCOMPARE(lockCopy.booleanT->singleValue.at(0)->value.value, QString("true"));
    QCOMPARE(lockCopy.booleanT->singleValue.at(1)->name.last()->textId.value,
             QString("STD_TN_unlocked"));

    auto device = readTree<DatatypeCollectionT>(
        "<DatatypeCollection><Datatype id=\"I\" xsi:type=\"IntegerT\" bitLength=\"12\">"
        "<ValueRange lowerValue=\"-5\" upperValue=\"5\"/></Datatype></DatatypeCollection>",
        "DatatypeCollection");
    SimpleDatatypeT integerCopy;
    copySimpleDatatype(device->find("I")->simple.get(), &integerCopy);
    QVERIFY(integerCopy.integerT);
    QCOMPARE(integerCopy.integerT->bitLength.value, QString("12"));
    QCOMPARE(integerCopy.integerT->valueRange.size(), 1);
    QCOMPARE(integerCopy.integerT->valueRange.last()->lowerValue.value, QString("-5"));

    // A record item whose reference names two datatypes is copied once for each.
    auto twice = readTree<DatatypeCollectionT>(
        "<DatatypeCollection><Datatype id=\"B\" xsi:type=\"BooleanT\"/>"
        "<Datatype id=\"B\" xsi:type=\"UIntegerT\" bitLength=\"3\"/>"
        "<Datatype id=\"R\" xsi:type=\"RecordT\" bitLength=\"8\"><RecordItem subindex=\"1\" "
        "bitOffset=\"0\"><DatatypeRef datatypeId=\"B\"/></RecordItem></Datatype>"
        "</DatatypeCollection>",
        "DatatypeCollection");
    QVERIFY(twice->find("B")->simple->booleanT);
    ComplexDatatypeT recordCopy;
    copyComplexDatatype(twice->find("R")->complex.get(), &recordCopy, twice.get());
    QCOMPARE(recordCopy.recordT->recordItem.size(), 2);
    QVERIFY(recordCopy.recordT->recordItem.at(0)->simpleDatatype.last()->booleanT);
    QVERIFY(recordCopy.recordT->recordItem.at(1)->simpleDatatype.last()->uintegerT);

    // The standard record items that name STD_D_LockUnlock got a copy of it after loading.
    const VariableCollectionT *variables = document->standardDefinitions->variableCollection.last();
    const VariableT *locks = nullptr;
    const VariableT *command = nullptr;
    for (const VariableT *variable : variables->variable.items()) {
        if (variable->id.value == "V_DeviceAccessLocks")
            locks = variable;
        if (variable->id.value == "V_SystemCommand")
            command = variable;
    }
    QVERIFY(locks && command);
    const RecordT *record = locks->datatype.last()->complex->recordT.get();
    QCOMPARE(record->recordItem.size(), 4);
    for (const RecordItemT *item : record->recordItem.items()) {
        QCOMPARE(item->simpleDatatype.size(), 1);
        QVERIFY(item->simpleDatatype.last()->booleanT);
    }
    QCOMPARE(command->datatype.size(), 1);
    const DatatypeT *commandType = command->datatype.last();
    QCOMPARE(commandType->xsiType.value, QString("UIntegerT"));
    QCOMPARE(commandType->simple->uintegerT->bitLength.value, QString("8"));
    QCOMPARE(commandType->simple->uintegerT->singleValue.size(), 4);
    QCOMPARE(commandType->simple->uintegerT->valueRange.size(), 2);
}

void TestIoddElements::processDataTypes()
{
    auto document = loadDevice(dataPath("device.xml"));
    const QList<ProcessDataT *> all =
        document->deviceFunction()->processDataCollection.last()->processData.items();
    QCOMPARE(all.size(), 4);

    // By DatatypeRef to a device record: a copy whose record items carry their datatypes.
    const ProcessDataItemT *a = all.at(0)->processDataIn.last();
    QCOMPARE(a->datatype.size(), 1);
    const DatatypeT *copy = a->datatype.last();
    QCOMPARE(copy->xsiType.value, QString("RecordT"));
    const RecordT *record = copy->complex->recordT.get();
    QCOMPARE(record->bitLength.value, QString("32"));
    QCOMPARE(record->recordItem.size(), 2);
    QCOMPARE(record->recordItem.at(0)->simpleDatatype.last()->integerT->bitLength.value,
             QString("24"));
    QCOMPARE(record->recordItem.at(1)->bitOffset.value, QString("0"));
    QVERIFY(record->recordItem.at(1)->simpleDatatype.last()->booleanT);
    QCOMPARE(record->recordItem.at(1)->name.last()->textId.value, QString("TI_Switch"));
    // ProcessDataOut is used as written.
    QCOMPARE(all.at(0)->processDataOut.last()->datatype.size(), 1);
    QVERIFY(all.at(0)->processDataOut.last()->datatype.last()->simple->uintegerT);

    // An inline record whose items use DatatypeRef.
    const RecordItemT *item =
        all.at(1)->processDataIn.last()->datatype.last()->complex->recordT->recordItem.last();
    QCOMPARE(item->simpleDatatype.size(), 1);
    QCOMPARE(item->simpleDatatype.last()->uintegerT->bitLength.value, QString("16"));

    // A reference to nothing keeps the prototype only.
    QCOMPARE(all.at(2)->processDataIn.last()->datatype.size(), 0);

    // An array by reference keeps its count and element type.
    const ArrayT *array = all.at(3)->processDataIn.last()->datatype.last()->complex->arrayT.get();
    QVERIFY(array);
    QCOMPARE(array->count.value, QString("3"));
    QCOMPARE(array->subindexAccessSupported.value, QString("false"));
    QCOMPARE(array->simpleDatatype.size(), 1);
    QCOMPARE(array->simpleDatatype.last()->integerT->bitLength.value, QString("16"));
}

void TestIoddElements::eventListPutsDeviceEventsFirst()
{
    auto document = loadDevice(dataPath("device.xml"));
    QStringList seen;
    for (const EventEntry *entry : document->eventList) {
        seen << QString("%1 %2 %3").arg(entry->code).arg(entry->type, entry->nameTextId);
    }
    QCOMPARE(seen,
             QStringList({"36000 Warning TI_EventOwn", "4464 Notification TI_EventBig",
                          "16384 Error STD_TN_0x4000", "16912 Warning STD_TN_0x4210",
                          "16928 Warning STD_TN_0x4220", "20480 Error STD_TN_0x5000", "20497  "}));
    QCOMPARE(document->eventList.at(0)->descriptionTextId, QString("TI_EventOwnDesc"));
    QCOMPARE(document->eventList.at(2)->descriptionTextId, QString("STD_TD_0x4000"));
    QVERIFY(document->eventList.last()->descriptionTextId.isEmpty());
}

void TestIoddElements::userInterfaceAndProfile()
{
    auto document = loadDevice(dataPath("device.xml"));
    const UserInterfaceT *ui = document->deviceFunction()->userInterface.last();
    const MenuT *main = ui->menuCollection.last()->menu.at(0);
    QCOMPARE(main->id.value, QString("M_Main"));
    QCOMPARE(main->variableRef.size(), 2);
    QCOMPARE(main->menuRef.last()->condition.last()->value.value, QString("2"));
    QCOMPARE(main->variableRef.at(1)->button.last()->buttonValue.value, QString("128"));
    QCOMPARE(main->recordItemRef.last()->displayFormat.value, QString("Dec.2"));
    QCOMPARE(ui->specialistRoleMenuSet.last()->observationMenu.last()->menuId.value,
             QString("M_Sub"));
    QCOMPARE(ui->processDataRefCollection.last()
                 ->processDataRef.last()
                 ->processDataRecordItemInfo.last()
                 ->unitCode.value,
             QString("1001"));

    const ConnectionT *connection = document->commNetworkProfile.last()
                                        ->transportLayers.last()
                                        ->physicalLayer.last()
                                        ->connection.last();
    QCOMPARE(connection->connectionSymbol.value, QString("fx-con-pic.png"));
    QCOMPARE(connection->productRef.size(), 1);
    QCOMPARE(connection->wireX.size(), 0);
    // Element text is never read.
    QVERIFY(document->profileHeader.last()->profileIdentification.value.isEmpty());
    QCOMPARE(document->profileBody.last()
                 ->deviceIdentity.last()
                 ->deviceVariantCollection.last()
                 ->deviceVariant.size(),
             2);
}

QTEST_GUILESS_MAIN(TestIoddElements)
#include "tst_ioddelements.moc"
