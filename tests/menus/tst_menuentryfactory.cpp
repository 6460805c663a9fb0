#include "menufixture.h"

#include "../variables/logcapture.h"
#include "iodd/userinterfaceelements.h"
#include "menus/menuentry.h"
#include "menus/menuentryfactory.h"
#include "menus/menuentrykind.h"
#include "menus/menuentrysystemcommand.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Which kind the factory makes for every branch of its two overloads, with the log texts.
class TestMenuEntryFactory : public QObject
{
    Q_OBJECT

private slots:
    void kindForReference_data();
    void kindForReference();
    void commandButtonValue();
    void buttonsOfAnyVariable();
    void writeOnlyValueGetsItsInput();
    void wholeRecordShowsItsItems_data();
    void wholeRecordShowsItsItems();
    void variablesAndRecordItemsInOneTable_data();
    void variablesAndRecordItemsInOneTable();
};

namespace {

void addColumns()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<QString>("subindex");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("logType");
    QTest::addColumn<QString>("logText");
}

// The class of entry, or "none" for no entry.
QString kindOf(const MenuEntry *entry)
{
    return entry ? QString::fromLatin1(entry->metaObject()->className()) : QStringLiteral("none");
}

constexpr int noLog = -1;

} // namespace

namespace {

void addVariableRows()
{
    const QString none;
    QTest::newRow("VariableRef, empty id") << "" << QString() << none << "none" << int(QtWarningMsg)
                                           << "makeMenuEntry.*Variable ID is empty. Ignoring.";
    QTest::newRow("VariableRef, unknown variable")
        << "V_Missing" << QString() << none << "MenuEntryUndefined" << int(QtWarningMsg)
        << "makeMenuEntry.*: !!! entry variable is null \"V_Missing\"";
    QTest::newRow("VariableRef, system command")
        << "V_SystemCommand" << QString() << none << "MenuEntrySystemCommand" << noLog << none;
    QTest::newRow("VariableRef, ro with value range") << "V_Level" << none << "ro"
                                                      << "MenuEntrySingleDisplay" << noLog << none;
    QTest::newRow("VariableRef, ro UInteger with single values")
        << "V_Switch" << QString() << none << "MenuEntrySingleDisplay" << noLog << none;
    QTest::newRow("VariableRef, ro Boolean with single values")
        << "V_Flag" << QString() << none << "MenuEntryRecordDisplay" << noLog << none;
    QTest::newRow("VariableRef, ro array") << "V_DetailedDeviceStatus" << QString() << none
                                           << "MenuEntryArrayDisplay" << noLog << none;
    QTest::newRow("VariableRef, ro number array")
        << "V_Levels" << QString() << none << "MenuEntryArrayDisplay" << noLog << none;
    QTest::newRow("VariableRef, ro plain number") << "V_Count" << none << "ro"
                                                  << "MenuEntrySingleDisplay" << noLog << none;
    QTest::newRow("VariableRef, ro string") << "V_Tag" << none << "ro"
                                            << "MenuEntrySingleDisplay" << noLog << none;
    QTest::newRow("VariableRef, rw Boolean with single values")
        << "V_Flag" << none << "rw"
        << "MenuEntryVariableSelection" << noLog << none;
    QTest::newRow("VariableRef, rw with single values")
        << "V_Mode" << QString() << none << "MenuEntryVariableSelection" << noLog << none;
    QTest::newRow("VariableRef, rw with value range")
        << "V_Level" << QString() << none << "MenuEntrySlider" << noLog << none;
    QTest::newRow("VariableRef, rw string")
        << "V_Tag" << QString() << none << "MenuEntryTextEdit" << noLog << none;
    QTest::newRow("VariableRef, rw Boolean")
        << "V_Enable" << QString() << none << "MenuEntryBool" << noLog << none;
    QTest::newRow("VariableRef, rw UInteger")
        << "V_Count" << QString() << none << "MenuEntryNumberEdit" << noLog << none;
    QTest::newRow("VariableRef, rw Integer")
        << "V_Temperature" << QString() << none << "MenuEntryNumberEdit" << noLog << none;
    QTest::newRow("VariableRef, rw Float32")
        << "V_Gain" << QString() << none << "MenuEntryNumberEdit" << noLog << none;
    QTest::newRow("VariableRef, rw array")
        << "V_Levels" << none << "rw"
        << "MenuEntryUndefined" << int(QtCriticalMsg)
        << "makeMenuEntry.*: UNUSED variable: \"V_Levels\" 8 \"rw\"";
    QTest::newRow("VariableRef, rw whole record alone")
        << "V_Pair" << QString() << none << "MenuEntryUndefined" << int(QtCriticalMsg)
        << ": UNUSED variable: \"V_Pair\" 8 \"rw\"";
    QTest::newRow("VariableRef, wo")
        << "V_Secret" << QString() << none << "MenuEntryNumberEdit" << noLog << none;
    QTest::newRow("VariableRef, access compared exactly")
        << "V_Count" << none << "RW"
        << "MenuEntryUndefined" << int(QtCriticalMsg) << ": UNUSED variable: \"V_Count\" 1 \"RW\"";
}

void addRecordItemRows()
{
    const QString none;
    QTest::newRow("RecordItemRef, empty id")
        << ""
        << "3" << none << "none" << int(QtWarningMsg)
        << "makeMenuEntry.*Variable ID is empty for subindex: 3  Ignoring.";
    QTest::newRow("RecordItemRef, unknown variable")
        << "V_Missing"
        << "1" << none << "MenuEntryUndefined" << int(QtWarningMsg)
        << "makeMenuEntry.*: !!! entry variable is null for record \"V_Missing\"";
    QTest::newRow("RecordItemRef, unknown subindex")
        << "V_Setup"
        << "9" << none << "MenuEntryUndefined" << int(QtWarningMsg)
        << "Undefined menu entry for \"V_Setup\"";
    QTest::newRow("RecordItemRef, rw with three single values")
        << "V_Setup"
        << "1" << none << "MenuEntryRecordSelection" << noLog << none;
    QTest::newRow("RecordItemRef, rw with value range")
        << "V_Setup"
        << "2" << none << "MenuEntrySlider" << noLog << none;
    QTest::newRow("RecordItemRef, ro restriction on a rw item")
        << "V_Setup"
        << "2"
        << "ro"
        << "MenuEntrySingleDisplay" << noLog << none;
    QTest::newRow("RecordItemRef, rw Boolean") << "V_Setup"
                                               << "3" << none << "MenuEntryBool" << noLog << none;
    QTest::newRow("RecordItemRef, rw string")
        << "V_Setup"
        << "4" << none << "MenuEntryTextEdit" << noLog << none;
    QTest::newRow("RecordItemRef, rw UInteger")
        << "V_Setup"
        << "5" << none << "MenuEntryNumberEdit" << noLog << none;
    QTest::newRow("RecordItemRef, ro UInteger") << "V_Setup"
                                                << "5"
                                                << "ro"
                                                << "MenuEntrySingleDisplay" << noLog << none;
    QTest::newRow("RecordItemRef, rw UInteger with one single value")
        << "V_Setup"
        << "6" << none << "MenuEntrySelectionOrNumber" << noLog << none;
    QTest::newRow("RecordItemRef, ro with one single value")
        << "V_Setup"
        << "6"
        << "ro"
        << "MenuEntryRecordDisplay" << noLog << none;
    QTest::newRow("RecordItemRef, rw octet string")
        << "V_Setup"
        << "7" << none << "MenuEntryTextEdit" << noLog << none;
    QTest::newRow("RecordItemRef, wo") << "V_Setup"
                                       << "5"
                                       << "wo"
                                       << "MenuEntryNumberEdit" << noLog << none;
    QTest::newRow("RecordItemRef, record without subindex access, single values")
        << "V_Pair"
        << "2" << none << "MenuEntryRecordSelection" << noLog << none;
}

} // namespace

void TestMenuEntryFactory::kindForReference_data()
{
    addColumns();
    addVariableRows();
    addRecordItemRows();
}

// A variable reference has no subindex column (null); a record item reference has one.
void TestMenuEntryFactory::kindForReference()
{
    QFETCH(QString, variableId);
    QFETCH(QString, subindex);
    QFETCH(QString, access);
    QFETCH(QString, kind);
    QFETCH(int, logType);
    QFETCH(QString, logText);

    const MenuFixture fixture;
    const bool recordItem = !subindex.isNull();
    QObject parent;
    LogCapture log;
    MenuEntry *entry = nullptr;
    if (recordItem) {
        UIRecordItemRefT ref;
        ref.variableId.value = variableId;
        ref.subindex.value = subindex;
        ref.accessRightRestriction.value = access;
        entry = MenuEntryFactory::makeMenuEntry(&ref, fixture.lookup, fixture.units, &parent);
    } else {
        UIVariableRefT ref;
        ref.variableId.value = variableId;
        ref.accessRightRestriction.value = access;
        entry = MenuEntryFactory::makeMenuEntry(&ref, fixture.lookup, fixture.units, &parent);
    }
    QCOMPARE(kindOf(entry), kind);
    if (logType != noLog) {
        QCOMPARE(log.count(QtMsgType(logType), logText), 1);
    }
    if (!entry) {
        QCOMPARE(parent.children().size(), 0);
        return;
    }
    QCOMPARE(entry->parent(), &parent);
    QCOMPARE(entry->getId(), variableId);
    VariableWrapper *variable = fixture.variable(variableId);
    if (kind == "MenuEntryUndefined") {
        QCOMPARE(log.count(QtWarningMsg, "Undefined menu entry for \"" + variableId + '"'), 1);
        if (variable) {
            QCOMPARE(variable->getReferencedSubindexes(), QList<quint32>());
        }
        return;
    }
    QCOMPARE(entry->getVariableWrapper(), variable);
    QCOMPARE(entry->getSubindex(), subindex.toUInt());
    if (!recordItem) {
        QCOMPARE(entry->getTextId(), variable->getVariable()->nameTextId);
    }
    if (recordItem || variable->getVariable()->recordItems.isEmpty()) {
        QCOMPARE(variable->getReferencedSubindexes(), QList<quint32>{subindex.toUInt()});
    }
    QCOMPARE(log.count(QtWarningMsg), 0);
    QCOMPARE(log.count(QtCriticalMsg), 0);
}

void TestMenuEntryFactory::commandButtonValue()
{
    const MenuFixture fixture;
    const MenuT *menu = findMenu(*fixture.document, "M_Main");
    QVERIFY(menu);
    const UIVariableRefT *withButton = nullptr;
    for (const UIVariableRefT *ref : menu->variableRef.items()) {
        if (ref->variableId.value == "V_SystemCommand") {
            withButton = ref;
        }
    }
    QVERIFY(withButton);
    QObject parent;
    auto *locate = qobject_cast<MenuEntrySystemCommand *>(
        MenuEntryFactory::makeMenuEntry(withButton, fixture.lookup, fixture.units, &parent));
    QVERIFY(locate);
    QCOMPARE(locate->getButtonValue(), 175u);

    UIVariableRefT noButton;
    noButton.variableId.value = "V_SystemCommand";
    auto *plain = qobject_cast<MenuEntrySystemCommand *>(
        MenuEntryFactory::makeMenuEntry(&noButton, fixture.lookup, fixture.units, &parent));
    QVERIFY(plain);
    QCOMPARE(plain->getButtonValue(), 0u);
}

void TestMenuEntryFactory::wholeRecordShowsItsItems_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QStringList>("kinds");

    QTest::newRow("rw record, subindex access")
        << "V_Setup"
        << ""
        << ""
        << QStringList{
               "MenuEntryRecordSelection", "MenuEntrySlider",     "MenuEntryBool",
               "MenuEntryTextEdit",        "MenuEntryNumberEdit", "MenuEntrySelectionOrNumber",
               "MenuEntryTextEdit"};
    QTest::newRow("ro restriction")
        << "V_Setup"
        << "ro"
        << "0.5"
        << QStringList{"MenuEntryRecordDisplay", "MenuEntrySingleDisplay", "MenuEntrySingleDisplay",
                       "MenuEntrySingleDisplay", "MenuEntrySingleDisplay", "MenuEntryRecordDisplay",
                       "MenuEntrySingleDisplay"};
    QTest::newRow("rw record, no subindex access")
        << "V_Pair"
        << ""
        << "" << QStringList{"MenuEntryNumberEdit", "MenuEntryRecordSelection"};
    QTest::newRow("simple variable stays one entry") << "V_Count"
                                                     << ""
                                                     << "" << QStringList{"MenuEntryNumberEdit"};
    QTest::newRow("array stays one entry") << "V_DetailedDeviceStatus"
                                           << ""
                                           << "" << QStringList{"MenuEntryArrayDisplay"};
    QTest::newRow("no id") << ""
                           << ""
                           << "" << QStringList();
}

void TestMenuEntryFactory::wholeRecordShowsItsItems()
{
    QFETCH(QString, variableId);
    QFETCH(QString, access);
    QFETCH(QString, gradient);
    QFETCH(QStringList, kinds);

    const MenuFixture fixture;
    UIVariableRefT ref;
    ref.variableId.value = variableId;
    ref.accessRightRestriction.value = access;
    ref.gradient.value = gradient;
    ref.unitCode.value = "1001";
    QObject parent;
    const QList<MenuEntry *> entries =
        MenuEntryFactory::makeMenuEntries(&ref, fixture.lookup, fixture.units, &parent);
    QStringList made;
    for (const MenuEntry *entry : entries) {
        made << kindOf(entry);
        QCOMPARE(entry->getId(), variableId);
    }
    QCOMPARE(made, kinds);
    if (kinds.size() < 2) {
        return;
    }
    // Subindex order, with the reference's gradient and unit on the entries that show them.
    const QStringList scaledKinds{"MenuEntrySingleDisplay", "MenuEntrySlider",
                                  "MenuEntryNumberEdit", "MenuEntrySelectionOrNumber"};
    int scaled = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (kinds.at(i) == "MenuEntryUndefined") {
            continue;
        }
        QCOMPARE(entries.at(i)->getSubindex(), quint32(i + 1));
        if (scaledKinds.contains(kinds.at(i))) {
            QCOMPARE(entries.at(i)->getGradient(), gradient.isEmpty() ? 1.0f : gradient.toFloat());
            QCOMPARE(entries.at(i)->getUnit(), QStringLiteral("1001"));
            ++scaled;
        }
    }
    QVERIFY(scaled > 0);
}

using Shape = MenuEntryShape;
Q_DECLARE_METATYPE(Shape::Access)
Q_DECLARE_METATYPE(Shape::Datatype)
Q_DECLARE_METATYPE(MenuEntryKind)

// The cells of the kind table where the two references part, and those where an earlier rule
// must win over a later one; each shape is asked once as a variable, once as a record item.
void TestMenuEntryFactory::variablesAndRecordItemsInOneTable_data()
{
    using A = Shape::Access;
    using D = Shape::Datatype;
    using K = MenuEntryKind;
    QTest::addColumn<A>("access");
    QTest::addColumn<D>("datatype");
    QTest::addColumn<int>("singleValues");
    QTest::addColumn<bool>("valueRange");
    QTest::addColumn<bool>("covered"); // every value of the range is a single value
    QTest::addColumn<K>("forVariable");
    QTest::addColumn<K>("forRecordItem");

    QTest::newRow("ro, one single value")
        << A::ReadOnly << D::Integer << 1 << false << false << K::SingleDisplay << K::RecordDisplay;
    QTest::newRow("ro integer, two single values")
        << A::ReadOnly << D::Integer << 2 << false << false << K::SingleDisplay << K::RecordDisplay;
    QTest::newRow("ro Float32, two single values")
        << A::ReadOnly << D::Float32 << 2 << false << false << K::RecordDisplay << K::RecordDisplay;
    QTest::newRow("ro, a value range before single values")
        << A::ReadOnly << D::Float32 << 2 << true << false << K::SingleDisplay << K::SingleDisplay;
    QTest::newRow("ro array") << A::ReadOnly << D::Array << 0 << false << false << K::ArrayDisplay
                              << K::SingleDisplay;
    QTest::newRow("ro array, two single values")
        << A::ReadOnly << D::Array << 2 << false << false << K::RecordDisplay << K::RecordDisplay;
    QTest::newRow("rw, two single values before a value range")
        << A::ReadWrite << D::Boolean << 2 << true << false << K::VariableSelection
        << K::RecordSelection;
    QTest::newRow("rw string, a value range first")
        << A::ReadWrite << D::String << 0 << true << false << K::Slider << K::Slider;
    QTest::newRow("rw Boolean, one single value")
        << A::ReadWrite << D::Boolean << 1 << false << false << K::Bool << K::Bool;
    QTest::newRow("rw integer, plain")
        << A::ReadWrite << D::Integer << 0 << false << false << K::NumberEdit << K::NumberEdit;
    // A lone single value names one value among all the datatype holds.
    QTest::newRow("rw integer, one single value")
        << A::ReadWrite << D::Integer << 1 << false << false << K::SelectionOrNumber
        << K::SelectionOrNumber;
    QTest::newRow("rw Float32, one single value")
        << A::ReadWrite << D::Float32 << 1 << false << false << K::SelectionOrNumber
        << K::SelectionOrNumber;
    QTest::newRow("rw integer, single values and a range beyond them")
        << A::ReadWrite << D::Integer << 3 << true << false << K::SelectionOrNumber
        << K::SelectionOrNumber;
    QTest::newRow("rw Float32, one single value and a range")
        << A::ReadWrite << D::Float32 << 1 << true << false << K::SelectionOrNumber
        << K::SelectionOrNumber;
    QTest::newRow("rw integer, single values that cover the range")
        << A::ReadWrite << D::Integer << 3 << true << true << K::VariableSelection
        << K::RecordSelection;
    QTest::newRow("rw integer, several single values without a range")
        << A::ReadWrite << D::Integer << 3 << false << false << K::VariableSelection
        << K::RecordSelection;
    QTest::newRow("ro integer, single values and a range")
        << A::ReadOnly << D::Integer << 3 << true << false << K::SingleDisplay << K::SingleDisplay;
    QTest::newRow("rw octet string")
        << A::ReadWrite << D::OctetString << 0 << false << false << K::TextEdit << K::TextEdit;
    QTest::newRow("rw datatype of no known kind")
        << A::ReadWrite << D::Other << 0 << false << false << K::Undefined << K::Undefined;
    QTest::newRow("rw array") << A::ReadWrite << D::Array << 0 << false << false << K::Undefined
                              << K::Undefined;
    QTest::newRow("other access") << A::Other << D::Integer << 2 << true << false << K::Undefined
                                  << K::Undefined;
}

void TestMenuEntryFactory::variablesAndRecordItemsInOneTable()
{
    QFETCH(Shape::Access, access);
    QFETCH(Shape::Datatype, datatype);
    QFETCH(int, singleValues);
    QFETCH(bool, valueRange);
    QFETCH(bool, covered);
    QFETCH(MenuEntryKind, forVariable);
    QFETCH(MenuEntryKind, forRecordItem);

    Shape shape;
    shape.access = access;
    shape.datatype = datatype;
    shape.singleValues = singleValues;
    shape.valueRange = valueRange;
    shape.singleValuesCoverRange = covered;
    shape.reference = Shape::Reference::Variable;
    QCOMPARE(menuEntryKind(shape), forVariable);
    shape.reference = Shape::Reference::RecordItem;
    QCOMPARE(menuEntryKind(shape), forRecordItem);
}

// Buttons make command buttons whatever the variable, one per Button, with the Button's texts;
// a press writes the button value and never reads.
void TestMenuEntryFactory::buttonsOfAnyVariable()
{
    const MenuFixture fixture;
    UIVariableRefT ref;
    ref.variableId.value = "V_Secret";
    for (const char *value : {"1", "2"}) {
        ButtonT *button = ref.button.appendNew();
        button->buttonValue.value = value;
        button->description.appendNew()->textId.value = QString("TD_Button") + value;
        button->actionStartedMessage.appendNew()->textId.value = QString("TA_Button") + value;
    }
    QObject parent;
    LogCapture log;
    const QList<MenuEntry *> entries =
        MenuEntryFactory::makeMenuEntries(&ref, fixture.lookup, fixture.units, &parent);
    QCOMPARE(entries.size(), 2);
    for (int i = 0; i < entries.size(); ++i) {
        auto *command = qobject_cast<MenuEntrySystemCommand *>(entries.at(i));
        QVERIFY(command);
        QCOMPARE(command->getId(), QString("V_Secret"));
        QCOMPARE(command->property("buttonValue").toUInt(), uint(i + 1));
        const QString n = QString::number(i + 1);
        QCOMPARE(command->property("buttonDescriptionId").toString(), "TD_Button" + n);
        QCOMPARE(command->property("actionStartedMessageId").toString(), "TA_Button" + n);
        QCOMPARE(command->getNameId(), "TD_Button" + n);
        QSignalSpy writes(command, &MenuEntry::writeRequested);
        QSignalSpy reads(command, &MenuEntry::readRequested);
        command->onButtonClicked();
        QCOMPARE(writes.count(), 1);
        QCOMPARE(fixture.variable("V_Secret")->getValue(0).toUInt(), uint(i + 1));
        QCOMPARE(reads.count(), 0);
    }

    // A record item's reference with a Button gives a command button of that subindex.
    UIRecordItemRefT itemRef;
    itemRef.variableId.value = "V_Setup";
    itemRef.subindex.value = "5";
    itemRef.button.appendNew()->buttonValue.value = "7";
    auto *itemCommand = qobject_cast<MenuEntrySystemCommand *>(
        MenuEntryFactory::makeMenuEntry(&itemRef, fixture.lookup, fixture.units, &parent));
    QVERIFY(itemCommand);
    QCOMPARE(itemCommand->getSubindex(), 5u);
    itemCommand->onButtonClicked();
    QCOMPARE(fixture.variable("V_Setup")->getValue(5).toUInt(), 7u);
    QCOMPARE(log.count(QtCriticalMsg), 0);
}

void TestMenuEntryFactory::writeOnlyValueGetsItsInput()
{
    const MenuFixture fixture;
    UIVariableRefT ref;
    ref.variableId.value = "V_Secret";
    QObject parent;
    MenuEntry *entry =
        MenuEntryFactory::makeMenuEntry(&ref, fixture.lookup, fixture.units, &parent);
    QCOMPARE(entry->metaObject()->className(), "MenuEntryNumberEdit");
    QVERIFY(entry->property("writeOnly").toBool());
    QSignalSpy writes(entry, &MenuEntry::writeRequested);
    QSignalSpy reads(entry, &MenuEntry::readRequested);
    entry->setDataFromUserInput(200);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray().toHex(), QByteArray("c8"));
    QCOMPARE(reads.count(), 0);
    // Outside the datatype: refused, nothing written.
    entry->setDataFromUserInput(256);
    QCOMPARE(writes.count(), 1);
}

QTEST_GUILESS_MAIN(TestMenuEntryFactory)
#include "tst_menuentryfactory.moc"
