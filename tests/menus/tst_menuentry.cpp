#include "menufixture.h"

#include "../variables/logcapture.h"
#include "iodd/userinterfaceelements.h"
#include "menus/menuentry.h"
#include "menus/menuentryfactory.h"
#include "variables/displayscaling.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// The smallest concrete entry: binds a variable and takes a reference's scaling.
class PlainEntry : public MenuEntry
{
public:
    PlainEntry(VariableWrapper *variable, quint32 subindex, const QString &gradient,
               const QString &displayFormat, const QString &unitCode, const QList<UnitT *> &units)
    {
        setVariableWrapper(variable);
        setSubindex(subindex);
        setDisplayScaling(gradient, displayFormat, unitCode, units);
    }

    QString qmlFileName() const override { return QStringLiteral("qrc:/test/Plain.qml"); }
    void write(const QVariant &value) { storeAndWrite(value); }
};

} // namespace

class TestMenuEntry : public QObject
{
    Q_OBJECT

private slots:
    void gradientAndDigits_data();
    void gradientAndDigits();
    void shownAndEnteredValues_data();
    void shownAndEnteredValues();
    void unitOnlyWhenTheStandardKnowsIt();
    void validOnlyForTheOwnSubindex();
    void withoutVariable();
    void userInputOfTheBaseIsNotImplemented();
    void variableDeletedFirst();
    void defaultAndDescription_data();
    void defaultAndDescription();
};

void TestMenuEntry::gradientAndDigits_data()
{
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QString>("displayFormat");
    QTest::addColumn<float>("expectedGradient");
    QTest::addColumn<int>("expectedDigits");

    QTest::newRow("0.1") << "0.1"
                         << "" << 0.1f << 1;
    QTest::newRow("0.05") << "0.05"
                          << "" << 0.05f << 2;
    QTest::newRow("0.01") << "0.01"
                          << "" << 0.01f << 2;
    QTest::newRow("0.5") << "0.5"
                         << "" << 0.5f << 1;
    QTest::newRow("10") << "10"
                        << "" << 10.0f << 0;
    QTest::newRow("missing") << ""
                             << "" << 1.0f << 0;
    QTest::newRow("zero") << "0"
                          << "" << 1.0f << 0;
    QTest::newRow("unreadable") << "abc"
                                << "" << 1.0f << 0;
    QTest::newRow("nan") << "nan"
                         << "" << 1.0f << 0;
    QTest::newRow("inf") << "inf"
                         << "" << 1.0f << 0;
    QTest::newRow("-inf") << "-inf"
                          << "" << 1.0f << 0;
    QTest::newRow("huge") << "1e60"
                          << "" << 1.0f << 0;
    QTest::newRow("negative") << "-0.1"
                              << "" << -0.1f << 1;
    QTest::newRow("Dec.3") << ""
                           << "Dec.3" << 1.0f << 3;
    QTest::newRow("dec.0 over gradient") << "0.01"
                                         << "dec.0" << 0.01f << 0;
    QTest::newRow("DEC.2") << ""
                           << "DEC.2" << 1.0f << 2;
    QTest::newRow("Dec") << "0.1"
                         << "Dec" << 0.1f << 1;
    QTest::newRow("Hex") << ""
                         << "Hex" << 1.0f << 0;
    QTest::newRow("Bin") << ""
                         << "Bin" << 1.0f << 0;
    QTest::newRow("Event") << ""
                           << "Event" << 1.0f << 0;
    QTest::newRow("Dec.x") << ""
                           << "Dec.x" << 1.0f << 0;
    QTest::newRow("Dec.1.2") << ""
                             << "Dec.1.2" << 1.0f << 0;
    // What an IODD may ask for beyond reason is capped at the digits a double has.
    QTest::newRow("Dec.100000") << ""
                                << "Dec.100000" << 1.0f << DisplayScaling::MaxDigits;
    QTest::newRow("Dec beyond int") << ""
                                    << "Dec.2147483648" << 1.0f << DisplayScaling::MaxDigits;
    QTest::newRow("Dec.-3") << ""
                            << "Dec.-3" << 1.0f << 0;
    QTest::newRow("tiny gradient") << "1e-30"
                                   << "" << 1e-30f << DisplayScaling::MaxDigits;
}

void TestMenuEntry::gradientAndDigits()
{
    QFETCH(QString, gradient);
    QFETCH(QString, displayFormat);
    QFETCH(float, expectedGradient);
    QFETCH(int, expectedDigits);

    const MenuFixture fixture;
    const PlainEntry entry(fixture.variable("V_Count"), 0, gradient, displayFormat, QString(),
                           fixture.units);
    QCOMPARE(entry.getGradient(), expectedGradient);
    QCOMPARE(entry.getDigits(), expectedDigits);
    QCOMPARE(entry.property("gradient").toFloat(), expectedGradient);
    QCOMPARE(entry.property("digits").toInt(), expectedDigits);
    QCOMPARE(DisplayScaling::digits(displayFormat, expectedGradient), expectedDigits);
}

void TestMenuEntry::shownAndEnteredValues_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QVariant>("raw");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<QVariant>("entered");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("UInteger, gradient 0.1")
        << "V_Count"
        << "0.1" << QVariant(1234ull) << QVariant(123.4) << QVariant(50) << QVariant(500ull);
    QTest::newRow("UInteger, 42.5 rounds to 425")
        << "V_Count"
        << "0.1" << QVariant(1ull) << QVariant(0.1) << QVariant(42.5) << QVariant(425ull);
    QTest::newRow("UInteger, negative input gives 0")
        << "V_Count"
        << "" << QVariant(7ull) << QVariant(7ull) << QVariant(-3) << QVariant(0ull);
    QTest::newRow("UInteger, beyond 64 bits gives the maximum")
        << "V_Count"
        << "" << QVariant(7ull) << QVariant(7ull) << QVariant(1e30) << QVariant(65535ull);
    QTest::newRow("Integer, gradient 0.5")
        << "V_Temperature"
        << "0.5" << QVariant(-7ll) << QVariant(-3.5) << QVariant(-10.25) << QVariant(-21ll);
    QTest::newRow("Float32, gradient 2")
        << "V_Gain"
        << "2" << QVariant(1.25f) << QVariant(2.5) << QVariant(5.0) << QVariant(2.5f);
    QTest::newRow("Boolean is not scaled")
        << "V_Enable"
        << "0.1" << QVariant(true) << QVariant(true) << QVariant(false) << QVariant(false);
    QTest::newRow("String is not scaled")
        << "V_Tag"
        << "0.1" << QVariant(QStringLiteral("12")) << QVariant(QStringLiteral("12"))
        << QVariant(QStringLiteral("30")) << QVariant(QStringLiteral("30"));
}

void TestMenuEntry::shownAndEnteredValues()
{
    QFETCH(QString, variableId);
    QFETCH(QString, gradient);
    QFETCH(QVariant, raw);
    QFETCH(QVariant, shown);
    QFETCH(QVariant, entered);
    QFETCH(QVariant, stored);

    const MenuFixture fixture;
    VariableWrapper *variable = fixture.variable(variableId);
    QVERIFY(variable);
    PlainEntry entry(variable, 0, gradient, QString(), QString(), fixture.units);
    variable->setValue(raw, 0);
    const QVariant value = entry.property("value");
    if (shown.userType() == QMetaType::Double) {
        QCOMPARE(value.userType(), int(QMetaType::Double));
        QVERIFY2(std::fabs(value.toDouble() - shown.toDouble()) < 1e-5,
                 qPrintable(value.toString()));
    } else {
        QCOMPARE(value, shown);
    }

    // Setting the value stores it without a write; the write carries the stored value.
    QSignalSpy writes(&entry, &MenuEntry::writeRequested);
    QVERIFY(entry.setProperty("value", entered));
    QCOMPARE(variable->getValue(0), stored);
    QCOMPARE(writes.count(), 0);
    entry.write(entered);
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().first().toByteArray(), variable->toByteArray(0));
}

void TestMenuEntry::unitOnlyWhenTheStandardKnowsIt()
{
    const MenuFixture fixture;
    QVERIFY(fixture.units.size() > 100);
    const PlainEntry known(fixture.variable("V_Count"), 0, "", "", "1001", fixture.units);
    QCOMPARE(known.getUnit(), QStringLiteral("1001"));
    const PlainEntry unknown(fixture.variable("V_Count"), 0, "", "", "99999", fixture.units);
    QCOMPARE(unknown.getUnit(), QString());
}

void TestMenuEntry::validOnlyForTheOwnSubindex()
{
    const MenuFixture fixture;
    VariableWrapper *setup = fixture.variable("V_Setup");
    PlainEntry third(setup, 3, "", "", "", fixture.units);
    PlainEntry second(setup, 2, "", "", "", fixture.units);
    QCOMPARE(third.getId(), QStringLiteral("V_Setup"));
    QCOMPARE(third.getTextId(), QStringLiteral("TN_Setup"));
    QCOMPARE(third.getIndex(), 80u);
    QSignalSpy thirdValid(&third, &MenuEntry::validChanged);
    QSignalSpy thirdValue(&third, &MenuEntry::valueChanged);
    QSignalSpy secondValid(&second, &MenuEntry::validChanged);

    setup->setValue(17, 2);
    QVERIFY(second.isValid());
    QCOMPARE(secondValid.count(), 1);
    QVERIFY(!third.isValid());
    QCOMPARE(thirdValid.count(), 0);
    QCOMPARE(thirdValue.count(), 0);

    setup->setValue(true, 3);
    setup->setValue(false, 3);
    QVERIFY(third.isValid());
    QCOMPARE(thirdValid.count(), 1);
    QCOMPARE(thirdValue.count(), 2);
}

void TestMenuEntry::withoutVariable()
{
    const MenuFixture fixture;
    PlainEntry entry(nullptr, 0, "0.1", "", "", fixture.units);
    QCOMPARE(entry.getId(), QStringLiteral("not implemented"));
    QCOMPARE(entry.getTextId(), QStringLiteral("not set"));
    QCOMPARE(entry.getVariableId(), QString());
    QCOMPARE(entry.getIndex(), 4294967295u);
    QVERIFY(!entry.getValue().isValid());
    QVERIFY(entry.isVisible());
    QCOMPARE(entry.mobileQmlFileName(), entry.qmlFileName());

    LogCapture log;
    QSignalSpy writes(&entry, &MenuEntry::writeRequested);
    entry.setValue(5);
    entry.write(5);
    QCOMPARE(log.count(QtWarningMsg, "variable is null"), 2);
    QCOMPARE(writes.count(), 0);
}

void TestMenuEntry::userInputOfTheBaseIsNotImplemented()
{
    const MenuFixture fixture;
    VariableWrapper *count = fixture.variable("V_Count");
    PlainEntry entry(count, 0, "", "", "", fixture.units);
    QSignalSpy writes(&entry, &MenuEntry::writeRequested);
    LogCapture log;
    entry.setDataFromUserInput(12);
    QCOMPARE(log.count(QtCriticalMsg, "setDataFromUserInput.*not implemented.*12"), 1);
    QCOMPARE(writes.count(), 0);
    QVERIFY(!count->getValue(0).isValid());
}

// The device model deletes its variable wrappers before its menu wrappers.
void TestMenuEntry::variableDeletedFirst()
{
    const MenuFixture fixture;
    VariableWrapper *count = fixture.variable("V_Count");
    PlainEntry entry(count, 0, "0.1", "", "", fixture.units);
    count->setValue(7, 0);
    QVERIFY(entry.getValue().isValid());
    delete count;
    QCOMPARE(entry.getVariableWrapper(), nullptr);
    QCOMPARE(entry.getIndex(), 4294967295u);
    QVERIFY(!entry.getValue().isValid());
    LogCapture log;
    QSignalSpy writes(&entry, &MenuEntry::writeRequested);
    entry.write(3);
    QCOMPARE(writes.count(), 0);
    QCOMPARE(log.count(QtWarningMsg, "variable is null"), 1);
}

void TestMenuEntry::defaultAndDescription_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<QString>("subindex");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QVariant>("expectedDefault");
    QTest::addColumn<QVariant>("other");
    QTest::addColumn<QString>("description");

    // The single values come after the stated default and must not take its place.
    QTest::newRow("number with single values") << "V_Level" << QString() << "" << QVariant(30.0)
                                               << QVariant(5u) << "How high the level is";
    QTest::newRow("float, scaled")
        << "V_Gain" << QString() << "2" << QVariant(3.0) << QVariant(1.25f) << "";
    QTest::newRow("none stated") << "V_Plain" << QString() << "" << QVariant() << QVariant(4u)
                                 << "";
    QTest::newRow("record item") << "V_Setup"
                                 << "1"
                                 << "0.5" << QVariant(3.5) << QVariant(8u) << "Where the point is";
    QTest::newRow("text item") << "V_Setup"
                               << "2"
                               << "" << QVariant(QString("ab")) << QVariant(QString("abc"))
                               << "The whole setup";
    QTest::newRow("standard text under its 1.0.1 name")
        << "V_ApplicationSpecificName" << QString() << "" << QVariant(QString("***"))
        << QVariant(QString("tag"))
        << "Possibility to mark a device with user- or application-specific information.";
}

void TestMenuEntry::defaultAndDescription()
{
    QFETCH(QString, variableId);
    QFETCH(QString, subindex);
    QFETCH(QString, gradient);
    QFETCH(QVariant, expectedDefault);
    QFETCH(QVariant, other);
    QFETCH(QString, description);

    const MenuFixture fixture(QStringLiteral(PARVELLA_SOURCE_DIR "/tests/menus/data/defaults.xml"));
    QObject parent;
    MenuEntry *entry = nullptr;
    if (subindex.isNull()) {
        UIVariableRefT ref;
        ref.variableId.value = variableId;
        ref.gradient.value = gradient;
        entry = MenuEntryFactory::makeMenuEntry(&ref, fixture.lookup, fixture.units, &parent);
    } else {
        UIRecordItemRefT ref;
        ref.variableId.value = variableId;
        ref.subindex.value = subindex;
        ref.gradient.value = gradient;
        entry = MenuEntryFactory::makeMenuEntry(&ref, fixture.lookup, fixture.units, &parent);
    }
    QVERIFY(entry);
    VariableWrapper *variable = entry->getVariableWrapper();
    QVERIFY(variable);
    if (variableId == "V_Setup") {
        // An octet-string item's default is its raw octets, as the wrapper stores them.
        QCOMPARE(variable->getDefault(3), QVariant(QByteArray("\x12\x34")));
    }
    QCOMPARE(entry->property("defaultValue"), expectedDefault);
    QCOMPARE(entry->property("description").toString(), description);

    // Nothing known yet: no difference to tell.
    QVERIFY(!entry->property("differsFromDefault").toBool());
    const quint32 sub = entry->getSubindex();
    QSignalSpy changed(entry, &MenuEntry::valueChanged);
    variable->setValue(other, sub);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(entry->property("differsFromDefault").toBool(), expectedDefault.isValid());
    if (expectedDefault.isValid()) {
        variable->setValue(variable->getDefault(sub), sub);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!entry->property("differsFromDefault").toBool());
        QCOMPARE(entry->getValue(), expectedDefault);
    }
}

QTEST_GUILESS_MAIN(TestMenuEntry)
#include "tst_menuentry.moc"
