#include "base/logging.h"
#include "iodd/userinterfaceelements.h"
#include "tests/variables/elementfixture.h"
#include "tests/variables/logcapture.h"
#include "tests/variables/wrapperfixture.h"
#include "variables/conditionwrapper.h"
#include "variables/variablelookup.h"
#include "variables/variablewrapper.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

std::unique_ptr<ConditionT> condition(const QString &variableId, const QString &subindex,
                                      const QString &value)
{
    return parseElement<ConditionT>(
        QStringLiteral("<Condition variableId=\"%1\" subindex=\"%2\" value=\"%3\"/>")
            .arg(variableId, subindex, value));
}

} // namespace

class TestConditionWrapper : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WrapperFixture> m_fixture;

private slots:
    void init()
    {
        Logging::setDebugEnabled(false);
        LogCapture quiet;
        m_fixture.reset(new WrapperFixture(
            QStringLiteral(PARVELLA_SOURCE_DIR "/tests/variables/data/variables.xml")));
        QVERIFY(m_fixture->variable("V_SettingsBySubindex"));
    }

    void followsItsSubindex();
    void simpleVariable();
    void notReadYet();
    void missingVariable();
};

void TestConditionWrapper::followsItsSubindex()
{
    VariableWrapper *variable = m_fixture->variable("V_SettingsBySubindex");
    const auto element = condition("V_SettingsBySubindex", "2", "1");
    LogCapture log;
    ConditionWrapper wrapper(element.get(), VariableLookup(m_fixture->variables));
    QCOMPARE(log.count(QtInfoMsg,
                       "^Condition VAR \"V_SettingsBySubindex\" index: 121 subindex: 2 value: 1$"),
             1);
    QCOMPARE(variable->getReferencedSubindexes(), QList<quint32>{2});
    QCOMPARE(wrapper.getVariable(), variable);
    // Not read yet: nothing to compare.
    QVERIFY(!wrapper.applies());

    QSignalSpy changed(&wrapper, &ConditionWrapper::conditionChanged);
    variable->setDataFromDevice(2, QByteArray::fromHex("01"));
    QVERIFY(wrapper.applies());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(log.count(QtInfoMsg, "^Condition applies: \"V_SettingsBySubindex\" subindex 2 val 1$"),
             1);

    // Another subindex of the same variable leaves the condition alone.
    variable->setDataFromDevice(3, QByteArray::fromHex("01"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(wrapper.applies());

    variable->setDataFromDevice(2, QByteArray::fromHex("00"));
    QVERIFY(!wrapper.applies());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(log.count(QtInfoMsg, "^Condition does not apply: \"V_SettingsBySubindex\" subindex 2 "
                                  "val 1 actual 0$"),
             2);
    QCOMPARE(log.problems(), 0);
}

void TestConditionWrapper::simpleVariable()
{
    VariableWrapper *variable = m_fixture->variable("V_I8");
    variable->setDataFromDevice(0, QByteArray::fromHex("fe"));
    const auto element = condition("V_I8", "", "-2");
    ConditionWrapper wrapper(element.get(), VariableLookup(m_fixture->variables));
    QCOMPARE(wrapper.getSubindex(), 0u);
    // Evaluated once at construction with the value already there.
    QVERIFY(wrapper.applies());
    variable->setValue(3, 0);
    QVERIFY(!wrapper.applies());
}

void TestConditionWrapper::notReadYet()
{
    // A condition on the value 0 does not hold before the variable has any value.
    const auto element = condition("V_U16", "0", "0");
    ConditionWrapper wrapper(element.get(), VariableLookup(m_fixture->variables));
    QVERIFY(!wrapper.applies());
    m_fixture->variable("V_U16")->setDataFromDevice(0, QByteArray::fromHex("0000"));
    QVERIFY(wrapper.applies());
}

void TestConditionWrapper::missingVariable()
{
    const auto element = condition("V_NotThere", "0", "1");
    LogCapture log;
    ConditionWrapper wrapper(element.get(), VariableLookup(m_fixture->variables));
    QCOMPARE(log.count(QtCriticalMsg, "no such variable \"V_NotThere\"$"), 1);
    QVERIFY(!wrapper.applies());
    QCOMPARE(wrapper.getVariable(), nullptr);
    QSignalSpy changed(&wrapper, &ConditionWrapper::conditionChanged);
    wrapper.onVariableValueChanged(0);
    QVERIFY(!wrapper.applies());
    QCOMPARE(changed.count(), 0);
}

QTEST_GUILESS_MAIN(TestConditionWrapper)
#include "tst_conditionwrapper.moc"
