#include "menufixture.h"

#include "../variables/logcapture.h"
#include "menus/menuentryarraydisplay.h"
#include "menus/menuentrybool.h"
#include "menus/menuentryfactory.h"
#include "menus/menuentrynumberedit.h"
#include "menus/menuentryrecorddisplay.h"
#include "menus/menuentryrecordselection.h"
#include "menus/menuentryselectionornumber.h"
#include "menus/menuentrysingledisplay.h"
#include "menus/menuentryslider.h"
#include "menus/menuentrysubmenu.h"
#include "menus/menuentrysystemcommand.h"
#include "menus/menuentrytextedit.h"
#include "menus/menuentryvariableselection.h"

#include <QSignalSpy>
#include <QtTest>

#include <cfloat>
#include <cmath>

// What each kind shows and how user input becomes a stored value and one write.
class TestMenuEntryKinds : public QObject
{
    Q_OBJECT

private slots:
    void init() { fixture.reset(new MenuFixture); }
    void cleanup() { fixture.reset(); }

    void singleDisplayScalesByTheGradient();
    void singleDisplayTextsOfSingleValues();
    void sliderLimitsAndWrite();
    void numberEditLimitsAndInput_data();
    void numberEditLimitsAndInput();
    void recordSelection();
    void variableSelection();
    void recordDisplay();
    void localDefaultIsShownButNotValid();
    void textEditLengths();
    void boolWrites();
    void systemCommand();
    void commandButtonWidth();
    void arrayDisplayShowsEveryElement();
    void subMenuFollowsItsCondition();
    void singleValuesKeepTheirExactValue_data();
    void singleValuesKeepTheirExactValue();
    void sliderAtTheLimits_data();
    void sliderAtTheLimits();
    void selectionOrNumber_data();
    void selectionOrNumber();
    void singleValuesThatCoverTheRangeAreASelection();
    void writableArrayGivesAnInputPerElement();
    void reservedRecordItemGivesNoLine();
    void octetStringInHexadecimal_data();
    void octetStringInHexadecimal();
    void timesAsText_data();
    void timesAsText();
    void timesRefused_data();
    void timesRefused();
    void timeDefaults();

private:
    template<class Kind>
    Kind *variableEntry(const QString &id, const QString &gradient = QString(),
                        const QString &displayFormat = QString(), const QString &access = QString())
    {
        UIVariableRefT ref;
        ref.variableId.value = id;
        ref.gradient.value = gradient;
        ref.displayFormat.value = displayFormat;
        ref.accessRightRestriction.value = access;
        ref.unitCode.value = "1001";
        return qobject_cast<Kind *>(
            MenuEntryFactory::makeMenuEntry(&ref, fixture->lookup, fixture->units, &owner));
    }

    template<class Kind>
    Kind *recordItemEntry(const QString &id, quint32 subindex, const QString &gradient = QString(),
                          const QString &access = QString())
    {
        UIRecordItemRefT ref;
        ref.variableId.value = id;
        ref.subindex.value = QString::number(subindex);
        ref.gradient.value = gradient;
        ref.accessRightRestriction.value = access;
        return qobject_cast<Kind *>(
            MenuEntryFactory::makeMenuEntry(&ref, fixture->lookup, fixture->units, &owner));
    }

    VariableWrapper *variable(const QString &id) const { return fixture->variable(id); }

    std::unique_ptr<MenuFixture> fixture;
    QObject owner;
};

namespace {

QByteArray octets(const char *hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

void TestMenuEntryKinds::singleDisplayScalesByTheGradient()
{
    auto *entry = variableEntry<MenuEntrySingleDisplay>("V_Count", "0.1", "", "ro");
    QVERIFY(entry);
    QCOMPARE(entry->qmlFileName(), QStringLiteral("qrc:/qml/desktop/MenuEntrySingleDisplay.qml"));
    QCOMPARE(entry->mobileQmlFileName(),
             QStringLiteral("qrc:/qml/mobile/MenuEntrySingleDisplay.qml"));
    QCOMPARE(entry->getUnit(), QStringLiteral("1001"));
    variable("V_Count")->setDataFromDevice(0, octets("04d2")); // 1234
    QVERIFY(std::fabs(entry->getValue().toDouble() - 123.4) < 1e-4);
    QCOMPARE(entry->getDigits(), 1);
    QCOMPARE(entry->getName(), QString());
    entry->setValue(50);
    QCOMPARE(variable("V_Count")->getValue(0), QVariant(500ull));

    QCOMPARE(variableEntry<MenuEntrySingleDisplay>("V_Count", "", "Dec.3", "ro")->getDigits(), 3);
    QCOMPARE(variableEntry<MenuEntrySingleDisplay>("V_Count", "", "Hex", "ro")->getDigits(), 0);
}

void TestMenuEntryKinds::singleDisplayTextsOfSingleValues()
{
    auto *entry = variableEntry<MenuEntrySingleDisplay>("V_Switch");
    // Under a gradient the raw value still finds its single value.
    auto *scaled = variableEntry<MenuEntrySingleDisplay>("V_Switch", "0.5");
    QVERIFY(entry && scaled);
    QSignalSpy changed(entry, &MenuEntry::valueChanged);
    variable("V_Switch")->setDataFromDevice(0, octets("01"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(entry->property("singleValue").toString(), QStringLiteral("TN_On"));
    QCOMPARE(scaled->getSingleValue(), QStringLiteral("TN_On"));
    QCOMPARE(scaled->getValue().toDouble(), 0.5);
    variable("V_Switch")->setDataFromDevice(0, octets("07"));
    QCOMPARE(entry->getSingleValue(), QString());
    QCOMPARE(entry->getValue().toDouble(), 7.0);
    // A record item display builds no map.
    auto *item = recordItemEntry<MenuEntryRecordDisplay>("V_Setup", 6, QString(), "ro");
    QVERIFY(item);
}

void TestMenuEntryKinds::sliderLimitsAndWrite()
{
    auto *slider = variableEntry<MenuEntrySlider>("V_Level", "0.1");
    QVERIFY(slider);
    QCOMPARE(slider->qmlFileName(), QStringLiteral("qrc:/qml/common/MenuEntrySlider.qml"));
    QCOMPARE(slider->property("lowerLimit").toFloat(), 0.0f);
    QCOMPARE(slider->property("upperLimit").toFloat(), 100.0f);
    QCOMPARE(slider->property("step").toFloat(), 0.1f);
    QSignalSpy writes(slider, &MenuEntry::writeRequested);
    slider->setDataFromUserInput(42.5);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray(), octets("01a9")); // 425
    QCOMPARE(variable("V_Level")->getValue(0), QVariant(425ull));

    auto *item = recordItemEntry<MenuEntrySlider>("V_Setup", 2, "2");
    QVERIFY(item);
    QCOMPARE(item->getUpperLimit(), 2000.0f);
    QCOMPARE(item->getTextId(), QStringLiteral("TN_Setup_Level"));
    QSignalSpy itemWrites(item, &MenuEntry::writeRequested);
    item->setDataFromUserInput(300);
    QCOMPARE(itemWrites.count(), 1);
    QCOMPARE(itemWrites.first().first().toByteArray(), octets("0096")); // 150, by subindex
}

void TestMenuEntryKinds::numberEditLimitsAndInput_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<quint32>("subindex");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QByteArray>("written"); // empty: refused

    QTest::newRow("UInteger16, gradient 0.1")
        << "V_Count" << 0u << "0.1" << 0.0 << 6553.5 << QVariant(12.3) << octets("007b");
    QTest::newRow("UInteger16, text input")
        << "V_Count" << 0u << "" << 0.0 << 65535.0 << QVariant("65535") << octets("ffff");
    QTest::newRow("UInteger16, above the datatype")
        << "V_Count" << 0u << "" << 0.0 << 65535.0 << QVariant(65536) << QByteArray();
    QTest::newRow("UInteger16, not a number")
        << "V_Count" << 0u << "" << 0.0 << 65535.0 << QVariant("abc") << QByteArray();
    QTest::newRow("Integer16") << "V_Temperature" << 0u << "" << -32768.0 << 32767.0 << QVariant(-2)
                               << octets("fffe");
    QTest::newRow("Integer16, below the datatype")
        << "V_Temperature" << 0u << "" << -32768.0 << 32767.0 << QVariant(-32769) << QByteArray();
    QTest::newRow("Float32") << "V_Gain" << 0u << "" << -double(FLT_MAX) << double(FLT_MAX)
                             << QVariant(1.5) << octets("3fc00000");
    QTest::newRow("Float32, infinity refused")
        << "V_Gain" << 0u << "" << -double(FLT_MAX) << double(FLT_MAX) << QVariant(qInf())
        << QByteArray();
    QTest::newRow("record item UInteger16")
        << "V_Setup" << 5u << "0.5" << 0.0 << 32767.5 << QVariant(10) << octets("0014");
    QTest::newRow("record without subindex access writes the whole record")
        << "V_Pair" << 1u << "" << 0.0 << 65535.0 << QVariant(258) << octets("01020000");
}

void TestMenuEntryKinds::numberEditLimitsAndInput()
{
    QFETCH(QString, variableId);
    QFETCH(quint32, subindex);
    QFETCH(QString, gradient);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QVariant, input);
    QFETCH(QByteArray, written);

    MenuEntryNumberEdit *entry =
        subindex == 0 ? variableEntry<MenuEntryNumberEdit>(variableId, gradient)
                      : recordItemEntry<MenuEntryNumberEdit>(variableId, subindex, gradient);
    QVERIFY(entry);
    QCOMPARE(entry->qmlFileName(), QStringLiteral("qrc:/qml/common/MenuEntryNumberEdit.qml"));
    QCOMPARE(entry->property("lowerLimit").toDouble(), lower);
    QCOMPARE(entry->property("upperLimit").toDouble(), upper);
    QCOMPARE(entry->property("step").toFloat(), gradient.isEmpty() ? 1.0f : gradient.toFloat());
    QSignalSpy writes(entry, &MenuEntry::writeRequested);
    LogCapture log;
    entry->setDataFromUserInput(input);
    if (written.isEmpty()) {
        QCOMPARE(writes.count(), 0);
        QCOMPARE(log.count(QtWarningMsg, "not a value for"), 1);
        QVERIFY(!variable(variableId)->getValue(subindex).isValid());
    } else {
        QCOMPARE(writes.count(), 1);
        QCOMPARE(writes.first().first().toByteArray(), written);
    }
}

void TestMenuEntryKinds::recordSelection()
{
    auto *selection = recordItemEntry<MenuEntryRecordSelection>("V_Setup", 1);
    QVERIFY(selection);
    QCOMPARE(selection->qmlFileName(),
             QStringLiteral("qrc:/qml/common/MenuEntryRecordSelection.qml"));
    QCOMPARE(selection->getTextId(), QStringLiteral("TN_Setup_Choice"));
    QCOMPARE(selection->getTextIds(),
             QStringList({"TN_Setup_Two", "TN_Setup_Five", "TN_Setup_Nine"}));
    QSignalSpy writes(selection, &MenuEntry::writeRequested);
    selection->setDataFromUserInput(1);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray(), octets("05"));
    QCOMPARE(selection->property("currentIndex").toInt(), 1);

    // Writing the property stores without a write; a position outside gives the first key.
    QVERIFY(selection->setProperty("currentIndex", 2));
    QCOMPARE(variable("V_Setup")->getValue(1).toUInt(), 9u);
    selection->setCurrentIndex(17);
    QCOMPARE(variable("V_Setup")->getValue(1).toUInt(), 2u);
    QCOMPARE(writes.count(), 1);

    LogCapture log;
    variable("V_Setup")->setDataFromDevice(1, octets("07"));
    QCOMPARE(selection->getCurrentIndex(), 0);
    QCOMPARE(log.count(QtWarningMsg,
                       "Value QVariant\\(qulonglong, 7\\) not found in keys \\(2, 5, 9\\)"),
             1);
}

void TestMenuEntryKinds::variableSelection()
{
    auto *selection = variableEntry<MenuEntryVariableSelection>("V_Mode");
    QVERIFY(selection);
    QCOMPARE(selection->qmlFileName(),
             QStringLiteral("qrc:/qml/common/MenuEntryRecordSelection.qml"));
    QCOMPARE(selection->getTextIds(), QStringList({"TN_Mode_A", "TN_Mode_B"}));
    QSignalSpy writes(selection, &MenuEntry::writeRequested);
    selection->setDataFromUserInput(1);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray(), octets("14")); // 20
    QCOMPARE(selection->getSubindex(), 0u);
}

void TestMenuEntryKinds::recordDisplay()
{
    auto *flag = variableEntry<MenuEntryRecordDisplay>("V_Flag");
    QVERIFY(flag);
    QCOMPARE(flag->qmlFileName(), QStringLiteral("qrc:/qml/common/MenuEntryRecordDisplay.qml"));
    QCOMPARE(flag->getTextIds(), QStringList({"TN_Off", "TN_On"}));
    variable("V_Flag")->setDataFromDevice(0, octets("01"));
    QCOMPARE(flag->getValue().toString(), QStringLiteral("TN_On"));
    QCOMPARE(flag->getCurrentValue(), 1);

    auto *state = recordItemEntry<MenuEntryRecordDisplay>("V_Setup", 6, QString(), "ro");
    QVERIFY(state);
    QCOMPARE(state->getTextId(), QStringLiteral("TN_Setup_State"));
    variable("V_Setup")->setDataFromDevice(6, octets("03"));
    QCOMPARE(state->getValue().toString(), QStringLiteral("TN_Setup_Three"));
    LogCapture log;
    variable("V_Setup")->setDataFromDevice(6, octets("04"));
    QCOMPARE(state->getValue().toString(), QStringLiteral("undefined"));
    QCOMPARE(state->getCurrentValue(), 4);
    QCOMPARE(log.count(QtWarningMsg, "bad value number: \"V_Setup\" 6"), 1);
    QCOMPARE(log.count(QtWarningMsg, "Available entries:.*TN_Setup_Three"), 1);
}

// The smallest single value is shown until the device answers, but the entry stays invalid
// (its input disabled) and the value never reaches the variable, so a write of a record
// without subindex access cannot send it over the device's values.
void TestMenuEntryKinds::localDefaultIsShownButNotValid()
{
    VariableWrapper *pair = variable("V_Pair");
    auto *first = recordItemEntry<MenuEntryNumberEdit>("V_Pair", 1);
    auto *second = recordItemEntry<MenuEntryRecordSelection>("V_Pair", 2);
    auto *shown = new MenuEntryRecordDisplay(pair, 2, &owner);
    QVERIFY(first && second);
    QCOMPARE(shown->getValue().toString(), QStringLiteral("TN_Pair_Seven"));
    QCOMPARE(second->getCurrentIndex(), 0);
    QVERIFY(!shown->isValid());
    QVERIFY(!second->isValid());
    QVERIFY(!pair->getValue(2).isValid());

    QSignalSpy valid(second, &MenuEntry::validChanged);
    pair->setDataFromDevice(0, octets("12340007")); // the whole record, as it is read
    QCOMPARE(valid.count(), 1);
    QVERIFY(first->isValid() && second->isValid() && shown->isValid());
    QSignalSpy writes(second, &MenuEntry::writeRequested);
    second->setDataFromUserInput(1);
    QCOMPARE(writes.first().first().toByteArray(), octets("12340008"));
}

void TestMenuEntryKinds::textEditLengths()
{
    auto *tag = variableEntry<MenuEntryTextEdit>("V_Tag");
    QVERIFY(tag);
    QCOMPARE(tag->qmlFileName(), QStringLiteral("qrc:/qml/common/MenuEntryTextEdit.qml"));
    QCOMPARE(tag->getMaxLength(), 16);
    QVERIFY(tag->setProperty("text", "hall"));
    QCOMPARE(variable("V_Tag")->getValue(0).toString(), QStringLiteral("hall"));
    QSignalSpy writes(tag, &MenuEntry::writeRequested);
    tag->setDataFromUserInput("door");
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray().left(4), QByteArray("door"));
    QCOMPARE(tag->getText(), QStringLiteral("door"));

    // A record item's text takes the item's length, not the record's (0).
    auto *item = recordItemEntry<MenuEntryTextEdit>("V_Setup", 4);
    QVERIFY(item);
    QCOMPARE(item->getMaxLength(), 4);
    QCOMPARE(item->getTextId(), QStringLiteral("TN_Setup_Tag"));
    QSignalSpy itemWrites(item, &MenuEntry::writeRequested);
    item->setDataFromUserInput("ab");
    QCOMPARE(itemWrites.first().first().toByteArray(), QByteArray("ab\0\0", 4));
}

void TestMenuEntryKinds::boolWrites()
{
    auto *enable = variableEntry<MenuEntryBool>("V_Enable");
    auto *item = recordItemEntry<MenuEntryBool>("V_Setup", 3);
    QVERIFY(enable && item);
    QCOMPARE(enable->qmlFileName(), QStringLiteral("qrc:/qml/common/MenuEntryBool.qml"));
    QCOMPARE(item->getTextId(), QStringLiteral("TN_Setup_Enable"));
    QSignalSpy writes(enable, &MenuEntry::writeRequested);
    enable->setDataFromUserInput(true);
    QCOMPARE(writes.first().first().toByteArray(), octets("01"));
    QVERIFY(enable->property("actValue").toBool());
}

void TestMenuEntryKinds::systemCommand()
{
    UIVariableRefT ref;
    ref.variableId.value = "V_SystemCommand";
    const MenuT *menu = findMenu(*fixture->document, "M_Main");
    const UIVariableRefT *locateRef = nullptr;
    for (const UIVariableRefT *candidate : menu->variableRef.items()) {
        if (candidate->variableId.value == "V_SystemCommand") {
            locateRef = candidate;
        }
    }
    auto *locate = qobject_cast<MenuEntrySystemCommand *>(
        MenuEntryFactory::makeMenuEntry(locateRef, fixture->lookup, fixture->units, &owner));
    QVERIFY(locate);
    QCOMPARE(locate->qmlFileName(), QStringLiteral("qrc:/qml/common/MenuEntrySystemCommand.qml"));
    QCOMPARE(locate->property("nameId").toString(), QStringLiteral("TN_SV_Locate"));
    QSignalSpy writes(locate, &MenuEntry::writeRequested);
    locate->onButtonClicked();
    locate->onButtonClicked();
    QCOMPARE(writes.count(), 2);
    QCOMPARE(writes.at(0).first().toByteArray(), octets("af"));
    QCOMPARE(writes.at(1).first().toByteArray(), octets("af"));
}

void TestMenuEntryKinds::commandButtonWidth()
{
    VariableWrapper *command = variable("V_SystemCommand");
    {
        MenuEntrySystemCommand locate(175, command, 0);
        QCOMPARE(MenuEntrySystemCommand::getMaxNameLength(), 13); // "Locate sensor"
        MenuEntrySystemCommand apply(64, command, 0);
        QCOMPARE(apply.property("maxNameLength").toInt(), 23); // "Apply the taught points"
        locate.onLanguageChanged(12, "de");
        QCOMPARE(MenuEntrySystemCommand::getMaxNameLength(), 12);
        apply.onLanguageChanged(20, "de");
        QCOMPARE(MenuEntrySystemCommand::getMaxNameLength(), 20);
        locate.onLanguageChanged(5, "fr");
        QCOMPARE(MenuEntrySystemCommand::getMaxNameLength(), 5);
    }
    QCOMPARE(MenuEntrySystemCommand::getMaxNameLength(), 0);
    MenuEntrySystemCommand again(175, command, 0);
    QCOMPARE(MenuEntrySystemCommand::getMaxNameLength(), 13);
    // The language was forgotten too: "fr" starts the maximum anew.
    again.onLanguageChanged(3, "fr");
    QCOMPARE(MenuEntrySystemCommand::getMaxNameLength(), 3);
}

void TestMenuEntryKinds::arrayDisplayShowsEveryElement()
{
    auto *status = variableEntry<MenuEntryArrayDisplay>("V_DetailedDeviceStatus");
    QVERIFY(status);
    QCOMPARE(status->qmlFileName(), QStringLiteral("qrc:/qml/desktop/MenuEntryArrayDisplay.qml"));
    QList<QObject *> elements = status->property("byteArray").value<QList<QObject *>>();
    QCOMPARE(elements.size(), 64);
    for (int i = 0; i < elements.size(); ++i) {
        QCOMPARE(elements.at(i)->property("index").toUInt(), uint(i + 1));
        QCOMPARE(elements.at(i)->property("content").toUInt(), 65535u);
    }
    QByteArray data(192, '\0');
    data.replace(0, 3, octets("f41800"));   // element 1: 0x1800
    data.replace(189, 3, octets("e48d00")); // element 64: 0x8d00
    variable("V_DetailedDeviceStatus")->setDataFromDevice(0, data);
    QVERIFY(status->isValid());
    elements = status->getByteArray();
    QCOMPARE(elements.first()->property("content").toUInt(), 0x1800u);
    QCOMPARE(elements.at(31)->property("content").toUInt(), 0u);
    QCOMPARE(elements.last()->property("content").toUInt(), 0x8d00u);

    // Numbers count by their bit length: 4 elements of 16 bits, no division by zero.
    auto *levels = variableEntry<MenuEntryArrayDisplay>("V_Levels");
    QVERIFY(levels);
    QCOMPARE(levels->getElementCount(), 4);
    variable("V_Levels")->setDataFromDevice(0, octets("0001 0002 0003 ffff"));
    QStringList contents;
    for (const QObject *element : levels->getByteArray()) {
        contents << element->property("content").toString();
    }
    QCOMPARE(contents, QStringList({"1", "2", "3", "65535"}));
}

void TestMenuEntryKinds::subMenuFollowsItsCondition()
{
    const MenuT *menu = findMenu(*fixture->document, "M_Main");
    const UIMenuRefT *ref = menu->menuRef.items().first();
    MenuEntrySubMenu entry(ref, fixture->lookup);
    QCOMPARE(entry.getId(), QStringLiteral("M_Sub"));
    QCOMPARE(entry.getVariableWrapper(), nullptr);
    QCOMPARE(entry.qmlFileName(), QStringLiteral("qrc:/qml/desktop/MenuEntrySubMenu.qml"));
    QCOMPARE(entry.mobileQmlFileName(), QStringLiteral("qrc:/qml/mobile/MenuEntrySubMenu.qml"));
    QVERIFY(!entry.property("visible").toBool());
    QSignalSpy visible(&entry, &MenuEntry::visibleChanged);
    variable("V_Mode")->setDataFromDevice(0, octets("14"));
    QVERIFY(visible.count() >= 1);
    QVERIFY(entry.isVisible());

    QSignalSpy expanded(&entry, &MenuEntrySubMenu::expandedChanged);
    QVERIFY(!entry.isExpanded());
    QVERIFY(entry.setProperty("expanded", true));
    entry.setExpanded(true);
    QCOMPARE(expanded.count(), 1);
}

void TestMenuEntryKinds::singleValuesKeepTheirExactValue_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<QString>("textId");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("+INF") << "V_Limit"
                          << "TN_Up" << octets("7f800000");
    QTest::newRow("-INF") << "V_Limit"
                          << "TN_Down" << octets("ff800000");
    QTest::newRow("NaN") << "V_Limit"
                         << "TN_None" << octets("7fc00000");
    QTest::newRow("0.5") << "V_Limit"
                         << "TN_Half" << octets("3f000000");
    QTest::newRow("UInteger32 max") << "V_Wide"
                                    << "TN_Up" << octets("ffffffff");
    QTest::newRow("UInteger32 2^31") << "V_Wide"
                                     << "TN_Half" << octets("80000000");
    QTest::newRow("UInteger32 0") << "V_Wide"
                                  << "TN_Down" << octets("00000000");
    QTest::newRow("Integer32 max") << "V_Signed"
                                   << "TN_Up" << octets("7fffffff");
    QTest::newRow("Integer32 min") << "V_Signed"
                                   << "TN_Down" << octets("80000000");
    QTest::newRow("Integer32 -1") << "V_Signed"
                                  << "TN_Half" << octets("ffffffff");
    // 2^53 and 2^53 + 1 are one double: as keys they stay two.
    QTest::newRow("UInteger64 max") << "V_Wide64"
                                    << "TN_Up" << octets("ffffffffffffffff");
    QTest::newRow("UInteger64 2^53 + 1") << "V_Wide64"
                                         << "TN_Half" << octets("0020000000000001");
    QTest::newRow("UInteger64 2^53") << "V_Wide64"
                                     << "TN_Down" << octets("0020000000000000");
    QTest::newRow("Integer64 max") << "V_Signed64"
                                   << "TN_Up" << octets("7fffffffffffffff");
    QTest::newRow("Integer64 min") << "V_Signed64"
                                   << "TN_Down" << octets("8000000000000000");
    QTest::newRow("Integer64 -(2^53 + 1)") << "V_Signed64"
                                           << "TN_Half" << octets("ffdfffffffffffff");
}

// Each single value is its own key: chosen, it writes exactly its value, and read back it
// shows as itself, in a selection and in a display.
void TestMenuEntryKinds::singleValuesKeepTheirExactValue()
{
    QFETCH(QString, variableId);
    QFETCH(QString, textId);
    QFETCH(QByteArray, payload);

    fixture.reset(
        new MenuFixture(QStringLiteral(PARVELLA_SOURCE_DIR "/tests/menus/data/numbers.xml")));
    auto *selection = variableEntry<MenuEntryVariableSelection>(variableId);
    QVERIFY(selection);
    QCOMPARE(selection->getTextIds().size(), selection->getTextIds().toSet().size());
    const int position = selection->getTextIds().indexOf(textId);
    QVERIFY(position >= 0);
    QSignalSpy writes(selection, &MenuEntry::writeRequested);
    selection->setDataFromUserInput(position);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray().toHex(), payload.toHex());

    // Read back from a second device answer after another value.
    variable(variableId)->setDataFromDevice(0, octets("01020304"));
    variable(variableId)->setDataFromDevice(0, payload);
    QCOMPARE(selection->getCurrentIndex(), position);
    UIVariableRefT ref;
    ref.variableId.value = variableId;
    ref.accessRightRestriction.value = "ro";
    MenuEntry *display =
        MenuEntryFactory::makeMenuEntry(&ref, fixture->lookup, fixture->units, &owner);
    if (auto *single = qobject_cast<MenuEntrySingleDisplay *>(display)) {
        QCOMPARE(single->getSingleValue(), textId);
    } else {
        QVERIFY(qobject_cast<MenuEntryRecordDisplay *>(display));
        QCOMPARE(display->getValue().toString(), textId);
    }
}

void TestMenuEntryKinds::sliderAtTheLimits_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QVariant>("entered");
    // Empty: the value is refused and nothing is written.
    QTest::addColumn<QByteArray>("payload");
    // The value read back from the payload as the entry shows it; the range the refusal names.
    QTest::addColumn<QString>("shown");

    const double int32Max = 2147483647.0;
    const double int32Min = -2147483648.0;
    const double uint32Max = 4294967295.0;
    auto number = [](double value) { return QString::number(value, 'g', 17); };
    QTest::newRow("Integer32 max, 1")
        << "V_RangeS"
        << "1" << int32Min << int32Max << QVariant(int32Max) << octets("7fffffff") << "2147483647";
    QTest::newRow("Integer32 min, 1")
        << "V_RangeS"
        << "1" << int32Min << int32Max << QVariant(int32Min) << octets("80000000") << "-2147483648";
    QTest::newRow("Integer32 above, 1") << "V_RangeS"
                                        << "1" << int32Min << int32Max << QVariant(int32Max + 1)
                                        << QByteArray() << "-2147483648 to 2147483647";
    QTest::newRow("Integer32 max, 0.25")
        << "V_RangeS"
        << "0.25" << int32Min * 0.25 << int32Max * 0.25 << QVariant(int32Max * 0.25)
        << octets("7fffffff") << "536870911.75";
    QTest::newRow("Integer32 above, 0.25")
        << "V_RangeS"
        << "0.25" << int32Min * 0.25 << int32Max * 0.25 << QVariant(int32Max * 0.25 + 0.25)
        << QByteArray() << number(int32Min * 0.25) + " to " + number(int32Max * 0.25);
    QTest::newRow("Integer32 min, 0.1")
        << "V_RangeS"
        << "0.1" << int32Min * 0.1 << int32Max * 0.1 << QVariant(int32Min * 0.1)
        << octets("80000000") << "-214748364.8";
    QTest::newRow("Integer32 below, 0.1")
        << "V_RangeS"
        << "0.1" << int32Min * 0.1 << int32Max * 0.1 << QVariant(int32Min * 0.1 - 0.1)
        << QByteArray() << number(int32Min * 0.1) + " to " + number(int32Max * 0.1);
    QTest::newRow("UInteger32 max, 1")
        << "V_RangeU"
        << "1" << 0.0 << uint32Max << QVariant(uint32Max) << octets("ffffffff") << "4294967295";
    QTest::newRow("UInteger32 above, 1")
        << "V_RangeU"
        << "1" << 0.0 << uint32Max << QVariant(uint32Max + 1) << QByteArray() << "0 to 4294967295";
    QTest::newRow("UInteger32 max, 0.25")
        << "V_RangeU"
        << "0.25" << 0.0 << uint32Max * 0.25 << QVariant(uint32Max * 0.25) << octets("ffffffff")
        << "1073741823.75";
    QTest::newRow("UInteger32 max, 0.1")
        << "V_RangeU"
        << "0.1" << 0.0 << uint32Max * 0.1 << QVariant(uint32Max * 0.1) << octets("ffffffff")
        << number(uint32Max * 0.1);
    QTest::newRow("UInteger32 below, 0.1") << "V_RangeU"
                                           << "0.1" << 0.0 << uint32Max * 0.1 << QVariant(-0.1)
                                           << QByteArray() << "0 to " + number(uint32Max * 0.1);
    // The IODD's range is wider than 16 bits: the datatype's own end is the limit.
    QTest::newRow("range beyond the datatype")
        << "V_Over"
        << "1" << 0.0 << 65535.0 << QVariant(65535.0) << octets("ffff") << "65535";
    QTest::newRow("beyond the datatype refused")
        << "V_Over"
        << "1" << 0.0 << 65535.0 << QVariant(65536.0) << QByteArray() << "0 to 65535";
    // Beyond 2^53 a double no longer holds every integer: typed as text, each is exact, and
    // the range is named exactly.
    const double u64Low = 9007199254740993.0;
    const double u64High = 18446744073709551614.0;
    QTest::newRow("UInteger64 upper bound")
        << "V_RangeU64"
        << "1" << u64Low << u64High << QVariant("18446744073709551614")
        << octets("fffffffffffffffe") << "18446744073709551614";
    QTest::newRow("UInteger64 lower bound 2^53 + 1")
        << "V_RangeU64"
        << "1" << u64Low << u64High << QVariant("9007199254740993") << octets("0020000000000001")
        << "9007199254740993";
    QTest::newRow("UInteger64 between")
        << "V_RangeU64"
        << "1" << u64Low << u64High << QVariant("12345678901234567891")
        << octets("ab54a98ceb1f0ad3") << "12345678901234567891";
    QTest::newRow("UInteger64 2^53 below the range")
        << "V_RangeU64"
        << "1" << u64Low << u64High << QVariant("9007199254740992") << QByteArray()
        << "9007199254740993 to 18446744073709551614";
    QTest::newRow("UInteger64 max above the range")
        << "V_RangeU64"
        << "1" << u64Low << u64High << QVariant("18446744073709551615") << QByteArray()
        << "9007199254740993 to 18446744073709551614";
    QTest::newRow("UInteger64 beyond 64 bits")
        << "V_RangeU64"
        << "1" << u64Low << u64High << QVariant("18446744073709551616") << QByteArray()
        << "9007199254740993 to 18446744073709551614";
    QTest::newRow("Integer64 min")
        << "V_RangeS64"
        << "1" << -9223372036854775808.0 << 9223372036854775807.0
        << QVariant("-9223372036854775808") << octets("8000000000000000") << "-9223372036854775808";
    QTest::newRow("Integer64 -(2^53 + 1)")
        << "V_RangeS64"
        << "1" << -9223372036854775808.0 << 9223372036854775807.0 << QVariant("-9007199254740993")
        << octets("ffdfffffffffffff") << "-9007199254740993";
}

// The limits are exact in double precision, the values at them written exactly, and a value
// beyond them refused with the range named, never wrapped round; integers without a gradient
// are exact in all 64 bits, entered, written, read back and shown.
void TestMenuEntryKinds::sliderAtTheLimits()
{
    QFETCH(QString, variableId);
    QFETCH(QString, gradient);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QVariant, entered);
    QFETCH(QByteArray, payload);
    QFETCH(QString, shown);

    fixture.reset(
        new MenuFixture(QStringLiteral(PARVELLA_SOURCE_DIR "/tests/menus/data/numbers.xml")));
    auto *slider = variableEntry<MenuEntrySlider>(variableId, gradient);
    QVERIFY(slider);
    QCOMPARE(slider->property("lowerLimit").toDouble(), lower);
    QCOMPARE(slider->property("upperLimit").toDouble(), upper);
    QCOMPARE(slider->property("step").toDouble(), gradient.toDouble());

    QSignalSpy writes(slider, &MenuEntry::writeRequested);
    QSignalSpy refusals(slider, &MenuEntry::inputRefused);
    LogCapture log;
    slider->setDataFromUserInput(entered);
    if (payload.isEmpty()) {
        QCOMPARE(writes.count(), 0);
        QCOMPARE(refusals.count(), 1);
        const QString message = refusals.first().first().toString();
        QCOMPARE(message, "Enter a value from " + shown + ".");
        QVERIFY(!slider->isValid());
        return;
    }
    QCOMPARE(refusals.count(), 0);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray().toHex(), payload.toHex());
    // Read back: the device's answer shows as the value entered.
    variable(variableId)->setDataFromDevice(0, octets("00"));
    variable(variableId)->setDataFromDevice(0, payload);
    QCOMPARE(slider->getValue().toString(), shown);
    // What the views show exactly: the digits of an integer without gradient.
    QCOMPARE(slider->getValueText(), gradient == "1" ? shown : QString());
}

void TestMenuEntryKinds::selectionOrNumber_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<quint32>("subindex"); // 0: a variable reference
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QStringList>("textIds");
    // A position chosen from the single values (an int), or a number entered (a double).
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QByteArray>("payload"); // empty: refused
    // What the entry shows once the device gives the payload back: the single value's text
    // id, else the number.
    QTest::addColumn<QString>("shown");

    const QStringList point{"TN_None", "TN_Down"};
    QTest::newRow("single value chosen")
        << "V_Point" << 0u << "" << point << QVariant(1) << octets("0000") << "TN_Down";
    QTest::newRow("negative single value chosen")
        << "V_Point" << 0u << "" << point << QVariant(0) << octets("ffff") << "TN_None";
    QTest::newRow("number of the range")
        << "V_Point" << 0u << "" << point << QVariant(120.0) << octets("0078") << "120";
    QTest::newRow("single value entered as a number")
        << "V_Point" << 0u << "" << point << QVariant(0.0) << octets("0000") << "TN_Down";
    QTest::newRow("number between single value and range")
        << "V_Point" << 0u << "" << point << QVariant(3.0) << QByteArray() << "5 to 200";
    QTest::newRow("scaled number")
        << "V_Point" << 0u << "0.5" << point << QVariant(100.0) << octets("00c8") << "100";
    QTest::newRow("scaled number beyond")
        << "V_Point" << 0u << "0.5" << point << QVariant(100.5) << QByteArray() << "2.5 to 100";
    QTest::newRow("Float32 -INF chosen") << "V_Gauge" << 0u << "" << QStringList{"TN_Down"}
                                         << QVariant(0) << octets("ff800000") << "TN_Down";
    QTest::newRow("Float32 number") << "V_Gauge" << 0u << "" << QStringList{"TN_Down"}
                                    << QVariant(-2.5) << octets("c0200000") << "-2.5";
    // A record item whose one single value names "off": every other value of 16 bits is a
    // value of its own.
    QTest::newRow("record item, lone single value chosen")
        << "V_Hold" << 1u << "" << QStringList{"TN_Down"} << QVariant(0) << octets("0000")
        << "TN_Down";
    QTest::newRow("record item, other number") << "V_Hold" << 1u << "" << QStringList{"TN_Down"}
                                               << QVariant(65535.0) << octets("ffff") << "65535";
    QTest::newRow("record item, beyond the datatype")
        << "V_Hold" << 1u << "" << QStringList{"TN_Down"} << QVariant(65536.0) << QByteArray()
        << "0 to 65535";
}

// A number whose single values name only some of its values: a single value is chosen from
// the list or entered as its number, any other number of the range entered; each writes
// exactly its value, and read back shows as its single value's text, else as the number.
void TestMenuEntryKinds::selectionOrNumber()
{
    QFETCH(QString, variableId);
    QFETCH(quint32, subindex);
    QFETCH(QString, gradient);
    QFETCH(QStringList, textIds);
    QFETCH(QVariant, input);
    QFETCH(QByteArray, payload);
    QFETCH(QString, shown);

    fixture.reset(
        new MenuFixture(QStringLiteral(PARVELLA_SOURCE_DIR "/tests/menus/data/numbers.xml")));
    auto *entry = subindex == 0
                      ? variableEntry<MenuEntrySelectionOrNumber>(variableId, gradient)
                      : recordItemEntry<MenuEntrySelectionOrNumber>(variableId, subindex, gradient);
    QVERIFY(entry);
    QCOMPARE(entry->qmlFileName(),
             QStringLiteral("qrc:/qml/common/MenuEntrySelectionOrNumber.qml"));
    QCOMPARE(entry->getTextIds(), textIds);
    QSignalSpy writes(entry, &MenuEntry::writeRequested);
    QSignalSpy refusals(entry, &MenuEntry::inputRefused);
    LogCapture log;
    if (input.userType() == QMetaType::Int) {
        entry->chooseSingleValue(input.toInt());
    } else {
        entry->setDataFromUserInput(input);
    }
    if (payload.isEmpty()) {
        QCOMPARE(writes.count(), 0);
        QCOMPARE(refusals.count(), 1);
        QCOMPARE(refusals.first().first().toString(), "Enter a value from " + shown + ".");
        return;
    }
    QCOMPARE(refusals.count(), 0);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray().toHex(), payload.toHex());

    VariableWrapper *wrapper = variable(variableId);
    wrapper->setDataFromDevice(subindex, octets("0101"));
    wrapper->setDataFromDevice(subindex, payload);
    QVERIFY(entry->isValid());
    const int position = textIds.indexOf(shown);
    QCOMPARE(entry->getCurrentIndex(), position);
    QCOMPARE(entry->getSingleValue(), position < 0 ? QString() : shown);
    if (position < 0) {
        QCOMPARE(entry->getValue().toString(), shown);
    }
}

void TestMenuEntryKinds::singleValuesThatCoverTheRangeAreASelection()
{
    fixture.reset(
        new MenuFixture(QStringLiteral(PARVELLA_SOURCE_DIR "/tests/menus/data/numbers.xml")));
    QVERIFY(variableEntry<MenuEntryVariableSelection>("V_Covered"));
    QVERIFY(variableEntry<MenuEntrySelectionOrNumber>("V_Point"));
}

// Each element of a writable array is an input of its own; without subindex access the whole
// array goes out, the other elements as they are.
void TestMenuEntryKinds::writableArrayGivesAnInputPerElement()
{
    fixture.reset(
        new MenuFixture(QStringLiteral(PARVELLA_SOURCE_DIR "/tests/menus/data/numbers.xml")));
    UIVariableRefT ref;
    ref.variableId.value = "V_Steps";
    const QList<MenuEntry *> entries =
        MenuEntryFactory::makeMenuEntries(&ref, fixture->lookup, fixture->units, &owner);
    QCOMPARE(entries.size(), 3);
    for (int i = 0; i < entries.size(); ++i) {
        QVERIFY(qobject_cast<MenuEntryNumberEdit *>(entries.at(i)));
        QCOMPARE(entries.at(i)->getSubindex(), quint32(i + 1));
        QCOMPARE(entries.at(i)->getId(), QStringLiteral("V_Steps"));
    }
    variable("V_Steps")->setDataFromDevice(0, octets("000100020003"));
    QCOMPARE(entries.at(1)->getValue().toString(), QStringLiteral("2"));
    QSignalSpy writes(entries.at(1), &MenuEntry::writeRequested);
    entries.at(1)->setDataFromUserInput(-2.0);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray().toHex(), QByteArray("0001fffe0003"));
}

void TestMenuEntryKinds::reservedRecordItemGivesNoLine()
{
    fixture.reset(
        new MenuFixture(QStringLiteral(PARVELLA_SOURCE_DIR "/tests/menus/data/numbers.xml")));
    UIRecordItemRefT reserved;
    reserved.variableId.value = "V_Hold";
    reserved.subindex.value = "2";
    QCOMPARE(MenuEntryFactory::makeMenuEntry(&reserved, fixture->lookup, fixture->units, &owner),
             nullptr);
    // A subindex the record does not have at all still holds its place.
    UIRecordItemRefT missing;
    missing.variableId.value = "V_Hold";
    missing.subindex.value = "9";
    LogCapture log;
    MenuEntry *placeholder =
        MenuEntryFactory::makeMenuEntry(&missing, fixture->lookup, fixture->units, &owner);
    QVERIFY(placeholder);
    QCOMPARE(placeholder->metaObject()->className(), "MenuEntryUndefined");
}

void TestMenuEntryKinds::octetStringInHexadecimal_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("subindex"); // -1: the variable itself
    QTest::addColumn<QString>("textId");
    QTest::addColumn<int>("octetCount");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("record item") << "V_Setup" << 7 << "TN_Setup_Key" << 2 << octets("12ab")
                                 << "c0 7f" << octets("c07f")
                                 << QStringList{"c0 7f 01", "xy", "c0 7"};
    // Shorter input fills the fixed length with zero octets; text is no octets.
    QTest::newRow("variable") << "V_Key" << -1 << "TN_Key" << 4 << octets("55aa0007") << "01:02"
                              << octets("01020000")
                              << QStringList{"door", "0x55,0xAA", "01 02 03 04 05", "1 23"};
}

// An octet string shows and takes its octets in hexadecimal, within its length; anything else
// is refused and nothing written.
void TestMenuEntryKinds::octetStringInHexadecimal()
{
    QFETCH(QString, id);
    QFETCH(int, subindex);
    QFETCH(QString, textId);
    QFETCH(int, octetCount);
    QFETCH(QByteArray, read);
    QFETCH(QString, entered);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, refused);
    auto *key = subindex < 0 ? variableEntry<MenuEntryTextEdit>(id)
                             : recordItemEntry<MenuEntryTextEdit>(id, quint32(subindex));
    QVERIFY(key);
    QCOMPARE(key->getTextId(), textId);
    QCOMPARE(key->getMaxLength(), octetCount * 3 - 1); // "12 AB"
    variable(id)->setDataFromDevice(quint32(qMax(0, subindex)), read);
    QCOMPARE(key->getText(), QString::fromLatin1(read.toHex(' ').toUpper()));
    QSignalSpy writes(key, &MenuEntry::writeRequested);
    QSignalSpy refusals(key, &MenuEntry::inputRefused);
    key->setDataFromUserInput(entered);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray().toHex(), payload.toHex());
    const QString shown = key->getText();
    for (const QString &wrong : refused) {
        key->setDataFromUserInput(wrong);
    }
    QCOMPARE(writes.count(), 1);
    QCOMPARE(refusals.count(), refused.size());
    QCOMPARE(
        refusals.first().first().toString(),
        QStringLiteral("Enter up to %1 octets in hexadecimal, such as 12 AB 07.").arg(octetCount));
    QCOMPARE(key->getText(), shown);
}

void TestMenuEntryKinds::timesAsText_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("shown");
    const QString time = "V_When";
    const QString span = "V_During";
    // Seconds since 1900 in the first four octets, the fraction in units of 2^-32 s after them.
    QTest::newRow("time as IODDs write it")
        << time << "2021-02-01T12:13:14.567" << octets("e3c26eda9126e979")
        << "2021-02-01T12:13:14.567Z";
    QTest::newRow("time, a quarter second")
        << time << "2027-01-03T11:55:00.25Z" << octets("eee4b59440000000")
        << "2027-01-03T11:55:00.25Z";
    QTest::newRow("earliest time")
        << time << " 1900-01-01T00:00:00Z " << octets("0000000000000000") << "1900-01-01T00:00:00Z";
    // Ten decimal places tell every unit apart: the last unit below 2^32 s comes back as itself.
    QTest::newRow("latest time") << time << "2036-02-07T06:28:15.9999999998Z"
                                 << octets("ffffffffffffffff") << "2036-02-07T06:28:15.9999999998Z";
    QTest::newRow("last unit of a second") << time << "2027-01-03T11:55:00.9999999999Z"
                                           << octets("eee4b59500000000") << "2027-01-03T11:55:01Z";
    // A signed number of units of 2^-32 s.
    QTest::newRow("negative span")
        << span << "-PT7765.001S" << octets("ffffe1aaffbe76c9") << "-PT2H9M25.001S";
    QTest::newRow("no span") << span << "PT0S" << octets("0000000000000000") << "PT0S";
    QTest::newRow("a day and a half hour")
        << span << "P1DT30M" << octets("0001588800000000") << "PT24H30M";
    QTest::newRow("half a second") << span << "PT0.5S" << octets("0000000080000000") << "PT0.5S";
    QTest::newRow("longest span") << span << "PT596523H14M7.9999999998S"
                                  << octets("7fffffffffffffff") << "PT596523H14M7.9999999998S";
    QTest::newRow("longest negative span")
        << span << "-PT596523H14M8S" << octets("8000000000000000") << "-PT596523H14M8S";
}

// Points and spans of time are shown and entered in the form IODDs write their defaults in,
// written in their 8 octets exactly, and shown again as entered; a text of another form or
// beyond the encoding is refused with a message and nothing written.
void TestMenuEntryKinds::timesAsText()
{
    QFETCH(QString, id);
    QFETCH(QString, entered);
    QFETCH(QByteArray, payload);
    QFETCH(QString, shown);
    auto *entry = variableEntry<MenuEntryTextEdit>(id);
    QVERIFY(entry);
    QSignalSpy writes(entry, &MenuEntry::writeRequested);
    QSignalSpy refusals(entry, &MenuEntry::inputRefused);
    entry->setDataFromUserInput(entered);
    QCOMPARE(refusals.count(), 0);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray().toHex(), payload.toHex());
    QCOMPARE(entry->getText(), shown);

    variable(id)->setDataFromDevice(0, octets("0000000000000000"));
    variable(id)->setDataFromDevice(0, payload);
    QCOMPARE(entry->getText(), shown);
    QCOMPARE(entry->getValue().toString(), shown);
    entry->setDataFromUserInput(shown);
    QCOMPARE(writes.count(), 2);
    QCOMPARE(writes.last().first().toByteArray().toHex(), payload.toHex());
}

void TestMenuEntryKinds::timesRefused_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("entered");
    const QString time = "V_When";
    const QString span = "V_During";
    QTest::newRow("after the last second") << time << "2036-02-07T06:28:16Z";
    QTest::newRow("before 1900") << time << "1899-12-31T23:59:59Z";
    QTest::newRow("no such day") << time << "2027-02-29T00:00:00Z";
    QTest::newRow("hour 24") << time << "2027-01-03T24:00:00Z";
    QTest::newRow("time zone") << time << "2027-01-03T11:55:00+01:00";
    QTest::newRow("blank for T") << time << "2027-01-03 11:55:00";
    QTest::newRow("eleven decimal places") << time << "2027-01-03T11:55:00.12345678901Z";
    QTest::newRow("words") << time << "yesterday";
    QTest::newRow("one unit too long") << span << "PT596523H14M8S";
    QTest::newRow("one unit too short") << span << "-PT596523H14M8.0000000003S";
    QTest::newRow("P alone") << span << "P";
    QTest::newRow("T alone") << span << "-PT";
    QTest::newRow("fraction of minutes") << span << "PT1.5M";
    QTest::newRow("clock form") << span << "1:30:00";
    QTest::newRow("empty") << span << "";
}

void TestMenuEntryKinds::timesRefused()
{
    QFETCH(QString, id);
    QFETCH(QString, entered);
    auto *entry = variableEntry<MenuEntryTextEdit>(id);
    QVERIFY(entry);
    variable(id)->setDataFromDevice(0, octets("0000000100000000"));
    const QString before = entry->getText();
    QSignalSpy writes(entry, &MenuEntry::writeRequested);
    QSignalSpy refusals(entry, &MenuEntry::inputRefused);
    entry->setDataFromUserInput(entered);
    QVERIFY(entry->setProperty("text", entered));
    QCOMPARE(writes.count(), 0);
    QCOMPARE(refusals.count(), 2);
    QCOMPARE(refusals.first().first().toString(),
             id == "V_When"
                 ? QStringLiteral("Enter a date and time in UTC between 1900 and 2036, "
                                  "such as 2027-01-03T11:55:00.25Z.")
                 : QStringLiteral("Enter a duration such as PT1H30M, PT0.5S or -P1DT2H."));
    QCOMPARE(entry->getText(), before);
}

// The IODD's defaults, written as XML Schema texts, are read into the encoding and shown in
// the entry's form.
void TestMenuEntryKinds::timeDefaults()
{
    auto *time = variableEntry<MenuEntryTextEdit>("V_When");
    auto *span = variableEntry<MenuEntryTextEdit>("V_During");
    QVERIFY(time && span);
    QCOMPARE(time->getDefaultValue().toString(), QStringLiteral("2021-02-01T12:13:14.567Z"));
    QCOMPARE(span->getDefaultValue().toString(), QStringLiteral("-PT2H9M25.001S"));
    variable("V_When")->setDataFromDevice(0, octets("e3c26eda9126e979"));
    QVERIFY(!time->differsFromDefault());
    variable("V_During")->setDataFromDevice(0, octets("0000000080000000"));
    QVERIFY(span->differsFromDefault());
}

QTEST_GUILESS_MAIN(TestMenuEntryKinds)
#include "tst_menuentrykinds.moc"
