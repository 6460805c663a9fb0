#include "base/logging.h"
#include "iodd/variable.h"
#include "tests/variables/logcapture.h"
#include "tests/variables/wrapperfixture.h"
#include "variables/variablewrapper.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

QString dataPath(const QString &name)
{
    return QStringLiteral(PARVELLA_SOURCE_DIR "/tests/variables/data/") + name;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QList<uint> emitted(const QSignalSpy &spy)
{
    QList<uint> subindexes;
    for (const QList<QVariant> &arguments : spy) {
        subindexes << arguments.first().toUInt();
    }
    return subindexes;
}

// A detailed device status of count elements: qualifier 0x10 + i, event code 0x1800 + i.
QByteArray statusPayload(int count)
{
    QByteArray payload;
    for (int i = 0; i < count; ++i) {
        payload.append(char(0x10 + i));
        payload.append(char(0x18));
        payload.append(char(i));
    }
    return payload;
}

} // namespace

class TestVariableWrapper : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WrapperFixture> m_fixture;
    VariableWrapper *variable(const QString &id)
    {
        VariableWrapper *wrapper = m_fixture->variable(id);
        if (!wrapper) {
            qFatal("no variable %s", qPrintable(id));
        }
        return wrapper;
    }

private slots:
    void initTestCase();
    void init();

    void construction_data();
    void construction();
    void constructionLogLines();
    void decodeAndEncode_data();
    void decodeAndEncode();
    void encodesUserValues_data();
    void encodesUserValues();
    void changeNotification();
    void recordWithoutSubindexAccess();
    void recordWithSubindexAccess();
    void floatRecordItems();
    void wrongSubindexes();
    void datatypesWithoutConversion();
    void referencedSubindexes();
    void detailedDeviceStatusDecodesEveryElement();
    void octetStringArraysWithoutStride();
    void numericArraysReadWholeOrByElement();
    void datatypeValueToVariant_data();
    void datatypeValueToVariant();
    void assignmentTraces();
};

void TestVariableWrapper::initTestCase()
{
    Logging::setDebugEnabled(false);
    m_fixture.reset(new WrapperFixture(dataPath("variables.xml")));
    QVERIFY2(m_fixture->document->loadError.isEmpty(), qPrintable(m_fixture->document->loadError));
    QVERIFY(m_fixture->variables.size() >= 17);
}

void TestVariableWrapper::init()
{
    // Every test starts from fresh wrappers over the same document.
    qDeleteAll(m_fixture->variables);
    m_fixture->variables.clear();
    LogCapture quiet;
    for (Variable *variable : m_fixture->document->getVariables()) {
        m_fixture->variables.append(new VariableWrapper(variable, &m_fixture->owner));
    }
}

void TestVariableWrapper::construction_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("type");
    QTest::addColumn<uint>("bitLength");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("subindexAccess");
    QTest::addColumn<QList<uint>>("subindexes");

    QTest::newRow("unsigned") << "V_U16" << 100 << 1u << 16u << true << true << false
                              << QList<uint>{0};
    QTest::newRow("upper-case RO")
        << "V_I8" << 102 << 2u << 8u << true << false << false << QList<uint>{0};
    QTest::newRow("write only") << "V_I24" << 103 << 2u << 24u << false << true << false
                                << QList<uint>{0};
    QTest::newRow("unknown access text")
        << "V_I64" << 104 << 2u << 64u << true << true << false << QList<uint>{0};
    QTest::newRow("boolean") << "V_Bool" << 105 << 0u << 1u << true << true << false
                             << QList<uint>{0};
    QTest::newRow("float") << "V_Float" << 106 << 3u << 32u << true << true << false
                           << QList<uint>{0};
    QTest::newRow("string counts octets")
        << "V_Str8" << 107 << 4u << 64u << true << true << false << QList<uint>{0};
    QTest::newRow("octet string variable")
        << "V_Octets" << 109 << 5u << 32u << true << true << false << QList<uint>{0};
    QTest::newRow("record") << "V_Settings" << 120 << 8u << 48u << true << true << false
                            << QList<uint>{1, 2, 3, 4};
    QTest::newRow("record by subindex") << "V_SettingsBySubindex" << 121 << 8u << 48u << true
                                        << true << true << QList<uint>{1, 2, 3, 4};
    QTest::newRow("array") << "V_Levels" << 122 << 8u << 32u << true << true << false
                           << QList<uint>{1, 2, 3, 4};
    QTest::newRow("standard octet-string array")
        << "V_DetailedDeviceStatus" << 37 << 8u << 1536u << true << false << false
        << QVector<uint>(64, 0).toList();
}

void TestVariableWrapper::construction()
{
    QFETCH(QString, id);
    QFETCH(int, index);
    QFETCH(uint, type);
    QFETCH(uint, bitLength);
    QFETCH(bool, readable);
    QFETCH(bool, writable);
    QFETCH(bool, subindexAccess);
    QFETCH(QList<uint>, subindexes);

    VariableWrapper *wrapper = variable(id);
    QCOMPARE(int(wrapper->getIndex()), index);
    QCOMPARE(wrapper->isReadable(), readable);
    QCOMPARE(wrapper->isWritable(), writable);
    QCOMPARE(wrapper->hasSubindexAccess(), subindexAccess);
    if (type < 6) {
        QCOMPARE(wrapper->getType(0), type);
        QCOMPARE(wrapper->getBitLength(0), bitLength);
        QCOMPARE(wrapper->findBySubindex(0)->byteLength, (bitLength + 7) / 8);
        QVERIFY(!wrapper->getValue(0).isValid());
    } else {
        // A record answers only for its items' subindexes.
        LogCapture log;
        QCOMPARE(wrapper->findBySubindex(9), nullptr);
        QList<uint> actual;
        for (uint subindex : subindexes) {
            QVERIFY(wrapper->findBySubindex(subindex));
        }
        for (Variable *v : m_fixture->document->getVariables()) {
            if (v->id == id) {
                for (const myRecordItem *item : v->recordItems) {
                    actual << item->subindex;
                }
            }
        }
        QCOMPARE(actual, subindexes);
        QCOMPARE(log.problems(), 0);
    }
}

void TestVariableWrapper::constructionLogLines()
{
    LogCapture log;
    QObject owner;
    for (Variable *v : m_fixture->document->getVariables()) {
        new VariableWrapper(v, &owner);
    }
    QCOMPARE(log.count(QtInfoMsg,
                       "^ VAR: \"V_U16\" \"TN_U16\" idx 100 type 1 bitlen 16 subindex NO "
                       "access \"rw\" read true write true$"),
             1);
    QCOMPARE(log.count(QtInfoMsg, "^ VAR: \"V_Bool\" .* MODIFIES OTHERS$"), 1);
    QCOMPARE(log.count(QtInfoMsg, "^ VAR: \"V_SettingsBySubindex\" .* subindex YES "), 1);
    QCOMPARE(log.count(QtInfoMsg, "^  REC: \"TN_Threshold\" subindex 1 type 1 bitlen 16 bitoff "
                                  "32$"),
             2);
    QCOMPARE(log.count(QtInfoMsg, "^  REC: \"TN_Tag\" subindex 4 type 5 bitlen 16 bitoff 0$"), 2);
    QCOMPARE(log.count(QtInfoMsg, "^ VAR:"), m_fixture->document->getVariables().size());
    QCOMPARE(log.problems(), 0);
}

void TestVariableWrapper::decodeAndEncode_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("unsigned 16") << "V_U16" << hex("012c") << QVariant(qulonglong(300))
                                 << hex("012c");
    QTest::newRow("unsigned 40 as 64 bits")
        << "V_U40" << hex("8102030405") << QVariant(qulonglong(0x8102030405)) << hex("8102030405");
    QTest::newRow("signed 8") << "V_I8" << hex("ff") << QVariant(qlonglong(-1)) << hex("ff");
    QTest::newRow("signed 24") << "V_I24" << hex("fffff6") << QVariant(qlonglong(-10))
                               << hex("fffff6");
    QTest::newRow("signed 64") << "V_I64" << hex("8000000000000001")
                               << QVariant(qlonglong(-9223372036854775807LL))
                               << hex("8000000000000001");
    QTest::newRow("boolean true") << "V_Bool" << hex("01") << QVariant(true) << hex("01");
    QTest::newRow("boolean false") << "V_Bool" << hex("00") << QVariant(false) << hex("00");
    QTest::newRow("float pi") << "V_Float" << hex("40490fdb") << QVariant(3.14159274f)
                              << hex("40490fdb");
    QTest::newRow("float negative")
        << "V_Float" << hex("bf000000") << QVariant(-0.5f) << hex("bf000000");
    QTest::newRow("string shorter than its field")
        << "V_Str8" << QByteArray("ABC\0\0", 5) << QVariant(QString("ABC"))
        << QByteArray("ABC\0\0\0\0\0", 8);
    QTest::newRow("string counted from the end")
        << "V_Str4" << QByteArray("ABCDEF") << QVariant(QString("CDEF")) << QByteArray("CDEF");
    QTest::newRow("string in UTF-8")
        << "V_Str8" << QByteArray("\xc3\xa4h\0", 4) << QVariant(QString::fromUtf8("\xc3\xa4h"))
        << QByteArray("\xc3\xa4h\0\0\0\0\0", 8);
    // A point in time is the unsigned number of its 8 octets.
    QTest::newRow("time") << "V_Time" << QByteArray::fromHex("e3c26eda9126e979")
                          << QVariant(qulonglong(0xe3c26eda9126e979ull))
                          << QByteArray::fromHex("e3c26eda9126e979");
    QTest::newRow("octet string variable as octets")
        << "V_Octets" << QByteArray("\x00\xff\x41\x00", 4)
        << QVariant(QByteArray("\x00\xff\x41\x00", 4)) << QByteArray("\x00\xff\x41\x00", 4);
}

void TestVariableWrapper::decodeAndEncode()
{
    QFETCH(QString, id);
    QFETCH(QByteArray, payload);
    QFETCH(QVariant, expected);
    QFETCH(QByteArray, written);

    LogCapture log;
    VariableWrapper *wrapper = variable(id);
    QSignalSpy changed(wrapper, &VariableWrapper::valueChanged);
    wrapper->setDataFromDevice(0, payload);
    const QVariant value = wrapper->getValue(0);
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value, expected);
    QCOMPARE(emitted(changed), QList<uint>{0});
    QCOMPARE(wrapper->toByteArray(0).toHex(' '), written.toHex(' '));
    QVERIFY2(log.problems() == 0, qPrintable(log.dump()));
}

void TestVariableWrapper::encodesUserValues_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("text into a fixed length")
        << "V_Str8" << QVariant("ABC") << QVariant(QString("ABC"))
        << QByteArray("ABC\0\0\0\0\0", 8);
    QTest::newRow("text cut to its fixed length")
        << "V_Str4" << QVariant("ABCDEFG") << QVariant(QString("ABCD")) << QByteArray("ABCD");
    QTest::newRow("negative from int")
        << "V_I8" << QVariant(-1) << QVariant(qlonglong(-1)) << hex("ff");
    QTest::newRow("unsigned cut to 16 bits")
        << "V_U16" << QVariant(70000) << QVariant(qulonglong(70000)) << hex("1170");
    QTest::newRow("boolean from text")
        << "V_Bool" << QVariant("true") << QVariant(true) << hex("01");
    QTest::newRow("float from double")
        << "V_Float" << QVariant(1.0) << QVariant(1.0f) << hex("3f800000");
    QTest::newRow("signed 24 bits")
        << "V_I24" << QVariant(-2) << QVariant(qlonglong(-2)) << hex("fffffe");
    QTest::newRow("signed 64 bits")
        << "V_I64" << QVariant(qlonglong(-2)) << QVariant(qlonglong(-2)) << hex("fffffffffffffffe");
}

void TestVariableWrapper::encodesUserValues()
{
    QFETCH(QString, id);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(QByteArray, written);

    LogCapture log;
    VariableWrapper *wrapper = variable(id);
    wrapper->setValue(value, 0);
    QCOMPARE(wrapper->getValue(0).userType(), stored.userType());
    QCOMPARE(wrapper->getValue(0), stored);
    QCOMPARE(wrapper->toByteArray(0).toHex(' '), written.toHex(' '));
    QVERIFY2(log.problems() == 0, qPrintable(log.dump()));
}

void TestVariableWrapper::changeNotification()
{
    VariableWrapper *wrapper = variable("V_U16");
    QSignalSpy changed(wrapper, &VariableWrapper::valueChanged);
    wrapper->setDataFromDevice(0, hex("012c"));
    QCOMPARE(changed.count(), 1);
    wrapper->setDataFromDevice(0, hex("012c"));
    QCOMPARE(changed.count(), 1);

    // The same number as another QVariant type counts as a change, once.
    wrapper->setValue(QVariant(300), 0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(wrapper->getValue(0), QVariant(qulonglong(300)));
    wrapper->setValue(QVariant(qulonglong(300)), 0);
    QCOMPARE(changed.count(), 2);
    wrapper->setDataFromDevice(0, hex("012d"));
    QCOMPARE(emitted(changed), (QList<uint>{0, 0, 0}));

    VariableWrapper::Record record;
    record.type = UIntegerCode;
    record.value = qulonglong(300);
    QVERIFY(assignValue(record, QVariant(qint32(300))));
    QCOMPARE(record.value, QVariant(qulonglong(300)));
    QVERIFY(!assignValue(record, QVariant(qulonglong(300))));
    QVERIFY(assignValue(record, QVariant(qulonglong(301))));

    // A record whose datatype was never set keeps its value, yet reports a change.
    VariableWrapper::Record unset;
    unset.value = 5;
    QVERIFY(assignValue(unset, QVariant(QString("x"))));
    QCOMPARE(unset.value, QVariant(5));
}

void TestVariableWrapper::recordWithoutSubindexAccess()
{
    LogCapture log;
    VariableWrapper *wrapper = variable("V_Settings");
    QVERIFY(!wrapper->hasSubindexAccess());
    QSignalSpy changed(wrapper, &VariableWrapper::valueChanged);
    const QByteArray payload = hex("1234fd014142");
    wrapper->setDataFromDevice(0, payload);
    QCOMPARE(wrapper->getValue(1), QVariant(qulonglong(0x1234)));
    QCOMPARE(wrapper->getValue(2), QVariant(qlonglong(-3)));
    QCOMPARE(wrapper->getValue(3), QVariant(true));
    QCOMPARE(wrapper->getValue(4), QVariant(QByteArray("AB")));
    QCOMPARE(emitted(changed), (QList<uint>{1, 2, 3, 4}));

    changed.clear();
    wrapper->setDataFromDevice(0, payload);
    QCOMPARE(changed.count(), 0);

    // A whole-variable result handed over for one subindex is still decoded item by item.
    wrapper->setDataFromDevice(2, hex("123405004142"));
    QCOMPARE(emitted(changed), (QList<uint>{2, 3}));
    QCOMPARE(wrapper->getValue(2), QVariant(qlonglong(5)));
    QCOMPARE(wrapper->getValue(3), QVariant(false));

    // Written as a whole, whatever the subindex.
    wrapper->setValue(QVariant(-3), 2);
    wrapper->setValue(QVariant(true), 3);
    QCOMPARE(wrapper->toByteArray(3).toHex(' '), payload.toHex(' '));
    QCOMPARE(wrapper->toByteArray(0).toHex(' '), payload.toHex(' '));
    QCOMPARE(log.problems(), 0);
}

void TestVariableWrapper::recordWithSubindexAccess()
{
    LogCapture log;
    VariableWrapper *wrapper = variable("V_SettingsBySubindex");
    QVERIFY(wrapper->hasSubindexAccess());
    QSignalSpy changed(wrapper, &VariableWrapper::valueChanged);
    wrapper->setDataFromDevice(1, hex("1234"));
    wrapper->setDataFromDevice(2, hex("fd"));
    wrapper->setDataFromDevice(3, hex("01"));
    wrapper->setDataFromDevice(4, QByteArray("AB"));
    QCOMPARE(wrapper->getValue(1), QVariant(qulonglong(0x1234)));
    QCOMPARE(wrapper->getValue(2), QVariant(qlonglong(-3)));
    QCOMPARE(wrapper->getValue(3), QVariant(true));
    QCOMPARE(wrapper->getValue(4), QVariant(QByteArray("AB")));
    QCOMPARE(emitted(changed), (QList<uint>{1, 2, 3, 4}));

    // One subindex at a time; the octet string takes its fixed length.
    QCOMPARE(wrapper->toByteArray(1).toHex(' '), QByteArray("12 34"));
    QCOMPARE(wrapper->toByteArray(2).toHex(' '), QByteArray("fd"));
    QCOMPARE(wrapper->toByteArray(3).toHex(' '), QByteArray("01"));
    QCOMPARE(wrapper->toByteArray(4).toHex(' '), QByteArray("41 42"));
    wrapper->setValue(QByteArray("Z"), 4);
    QCOMPARE(wrapper->toByteArray(4).toHex(' '), QByteArray("5a 00"));

    // Subindex 0 reads the whole record.
    changed.clear();
    wrapper->setDataFromDevice(0, hex("0007ff004344"));
    QCOMPARE(wrapper->getValue(1), QVariant(qulonglong(7)));
    QCOMPARE(wrapper->getValue(2), QVariant(qlonglong(-1)));
    QCOMPARE(wrapper->getValue(3), QVariant(false));
    QCOMPARE(wrapper->getValue(4), QVariant(QByteArray("CD")));
    QCOMPARE(emitted(changed), (QList<uint>{1, 2, 3, 4}));
    QCOMPARE(log.problems(), 0);
}

void TestVariableWrapper::floatRecordItems()
{
    LogCapture log;
    VariableWrapper *wrapper = variable("V_Calibration");
    wrapper->setDataFromDevice(0, hex("3fc00000c1200000"));
    QCOMPARE(wrapper->getValue(1), QVariant(1.5f));
    QCOMPARE(wrapper->getValue(2), QVariant(-10.0f));
    wrapper->setValue(0.25, 2);
    QCOMPARE(wrapper->toByteArray(0).toHex(' '), QByteArray("3f c0 00 00 3e 80 00 00"));
    QCOMPARE(log.problems(), 0);
}

void TestVariableWrapper::wrongSubindexes()
{
    VariableWrapper *simple = variable("V_U16");
    simple->setDataFromDevice(0, hex("0005"));
    {
        LogCapture log;
        QCOMPARE(simple->getValue(3), QVariant(qulonglong(5)));
        QCOMPARE(log.count(QtWarningMsg, "^\\*\\* WARNING: Accessing \"V_U16\" by subindex 3$"), 1);
        QCOMPARE(log.problems(), 1);
    }

    VariableWrapper *record = variable("V_Settings");
    QSignalSpy changed(record, &VariableWrapper::valueChanged);
    LogCapture log;
    QVERIFY(!record->getValue(9).isValid());
    QCOMPARE(log.count(QtWarningMsg,
                       "^\\*\\* WARNING: subindex out of range: \"V_Settings\" 9 .*getValue"),
             1);
    record->setValue(1, 9);
    QCOMPARE(record->getType(9), 8u);
    QCOMPARE(record->getBitLength(9), 0u);
    record->setReferenced(9);
    QVERIFY(variable("V_SettingsBySubindex")->toByteArray(9).isEmpty());
    variable("V_SettingsBySubindex")->setDataFromDevice(9, hex("00"));
    QCOMPARE(log.count(QtWarningMsg, "^\\*\\* WARNING: subindex out of range:"), 7);
    QCOMPARE(log.count(QtWarningMsg, "::setValue\\("), 1);
    QCOMPARE(log.count(QtWarningMsg, "toByteArray"), 1);
    QCOMPARE(log.count(QtWarningMsg, "setValueFromData"), 1);
    QCOMPARE(changed.count(), 0);
    QVERIFY(record->getReferencedSubindexes().isEmpty());
}

void TestVariableWrapper::datatypesWithoutConversion()
{
    LogCapture log;
    VariableWrapper *stamp = variable("V_Stamp");
    QCOMPARE(stamp->getType(1), 8u);
    stamp->setDataFromDevice(0, hex("000000000000000007"));
    QCOMPARE(stamp->getValue(2), QVariant(qulonglong(7)));
    QVERIFY(!stamp->getValue(1).isValid());
    QCOMPARE(log.count(QtWarningMsg, "setValueFromData.*unexpected value type 8 \"V_Stamp\" 1$"),
             1);

    log.clear();
    QCOMPARE(stamp->toByteArray(0).toHex(' '), QByteArray("00 00 00 00 00 00 00 00 07"));
    QCOMPARE(log.count(QtWarningMsg, "^\\*\\* WARNING: unknown type in byte array conversion: 8$"),
             1);

    log.clear();
    VariableWrapper::Record record;
    record.type = OtherCode;
    QVERIFY(!assignValue(record, QVariant(1)));
    QVERIFY(!record.value.isValid());
    QCOMPARE(log.count(QtWarningMsg, "^\\*\\* WARNING: unknown type in assignment: 8$"), 1);

    // A variable whose datatype has no conversion and no records answers for nothing.
    log.clear();
    VariableWrapper *unknown = variable("V_Unknown");
    QCOMPARE(unknown->getType(0), 8u);
    QVERIFY(unknown->toByteArray(0).isEmpty());
    QCOMPARE(log.count(QtWarningMsg, "^\\*\\* WARNING: subindex out of range:"), 1);
}

void TestVariableWrapper::referencedSubindexes()
{
    LogCapture log;
    VariableWrapper *simple = variable("V_U16");
    QVERIFY(simple->getReferencedSubindexes().isEmpty());
    simple->setReferenced(0);
    QCOMPARE(simple->getReferencedSubindexes(), QList<quint32>{0});

    VariableWrapper *record = variable("V_SettingsBySubindex");
    record->setReferenced(3);
    record->setReferenced(1);
    record->setReferenced(3);
    QCOMPARE(record->getReferencedSubindexes(), (QList<quint32>{1, 3}));

    // Subindex 0 of a record or array references the whole variable, so that it is read.
    VariableWrapper *whole = variable("V_Settings");
    whole->setReferenced(0);
    QCOMPARE(whole->getReferencedSubindexes(), (QList<quint32>{1, 2, 3, 4}));
    VariableWrapper *events = variable("V_EventsBySubindex");
    events->setReferenced(0);
    QCOMPARE(events->getReferencedSubindexes(), (QList<quint32>{1, 2, 3, 4}));
    // Elements of an array without subindex access, read as a whole, are named once.
    VariableWrapper *status = variable("V_DetailedDeviceStatus");
    status->setReferenced(0);
    QCOMPARE(status->getReferencedSubindexes(), QList<quint32>{0});
    QCOMPARE(log.problems(), 0);
}

void TestVariableWrapper::detailedDeviceStatusDecodesEveryElement()
{
    LogCapture log;
    VariableWrapper *status = variable("V_DetailedDeviceStatus");
    QSignalSpy changed(status, &VariableWrapper::valueChanged);
    status->setDataFromDevice(0, statusPayload(64));
    QCOMPARE(emitted(changed), QList<uint>{0});
    for (quint32 i = 0; i < 64; ++i) {
        QCOMPARE(status->getValue(i + 1).toUInt(), 0x1800u + i);
    }
    QCOMPARE(status->findBySubindex(64)->bitOffset, 63u * 24);
    QCOMPARE(log.problems(), 0);

    // The same events again change nothing, and nothing is announced.
    changed.clear();
    status->setDataFromDevice(0, statusPayload(64));
    QVERIFY(changed.isEmpty());
    QCOMPARE(status->getValue(1), QVariant(QByteArray("6144")));

    // Elements past a short result read as no event.
    status->setDataFromDevice(0, statusPayload(10));
    QCOMPARE(emitted(changed), QList<uint>{0});
    QCOMPARE(status->getValue(10).toUInt(), 0x1809u);
    QCOMPARE(status->getValue(11).toUInt(), 0u);
    QCOMPARE(status->getValue(64).toUInt(), 0u);
    QCOMPARE(log.problems(), 0);
}

void TestVariableWrapper::octetStringArraysWithoutStride()
{
    LogCapture log;
    VariableWrapper *bySubindex = variable("V_EventsBySubindex");
    QVERIFY(bySubindex->hasSubindexAccess());
    QSignalSpy changed(bySubindex, &VariableWrapper::valueChanged);
    bySubindex->setDataFromDevice(2, hex("f41801"));
    QCOMPARE(bySubindex->getValue(2).toUInt(), 0x1801u);
    QVERIFY(!bySubindex->getValue(1).isValid());
    QCOMPARE(emitted(changed), QList<uint>{2});

    // The whole array at once: element by element.
    bySubindex->setDataFromDevice(0, hex("f45000f45001f45002f45003"));
    for (quint32 i = 0; i < 4; ++i) {
        QCOMPARE(bySubindex->getValue(i + 1).toUInt(), 0x5000u + i);
    }
    changed.clear();
    bySubindex->setDataFromDevice(2, hex("f45001"));
    QVERIFY(changed.isEmpty());

    VariableWrapper *single = variable("V_OneEvent");
    QSignalSpy singleChanged(single, &VariableWrapper::valueChanged);
    single->setDataFromDevice(0, hex("f48c20"));
    QCOMPARE(single->getValue(1).toUInt(), 0x8c20u);
    QCOMPARE(emitted(singleChanged), QList<uint>{0});
    single->setDataFromDevice(0, QByteArray());
    QCOMPARE(single->getValue(1).toUInt(), 0u);
    QCOMPARE(log.problems(), 0);
}

void TestVariableWrapper::numericArraysReadWholeOrByElement()
{
    LogCapture log;
    // Without subindex access: one read of the whole array, element 1 in the first octet.
    VariableWrapper *levels = variable("V_Levels");
    QSignalSpy changed(levels, &VariableWrapper::valueChanged);
    levels->setDataFromDevice(0, hex("01020304"));
    for (quint32 i = 1; i <= 4; ++i) {
        QCOMPARE(levels->getValue(i), QVariant(qulonglong(i)));
    }
    QCOMPARE(emitted(changed), (QList<uint>{1, 2, 3, 4}));
    QCOMPARE(levels->toByteArray(0).toHex(), QByteArray("01020304"));

    // With subindex access a whole read and a read of each element agree.
    VariableWrapper *whole = variable("V_Counters");
    VariableWrapper single(whole->getVariable());
    QVERIFY(whole->hasSubindexAccess());
    whole->setDataFromDevice(0, hex("000a000b000c"));
    single.setDataFromDevice(2, hex("000b"));
    QCOMPARE(single.getValue(2), whole->getValue(2));
    QCOMPARE(whole->getValue(1), QVariant(qulonglong(10)));
    QCOMPARE(whole->getValue(3), QVariant(qulonglong(12)));
    QCOMPARE(whole->toByteArray(3).toHex(), QByteArray("000c"));
    QCOMPARE(log.problems(), 0);
}

void TestVariableWrapper::datatypeValueToVariant_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("boolean") << 0u << "true" << QVariant(true);
    QTest::newRow("unsigned") << 1u << "4000000000" << QVariant(4000000000ull);
    QTest::newRow("unsigned above 2^53")
        << 1u << "18446744073709551615" << QVariant(18446744073709551615ull);
    QTest::newRow("signed") << 2u << "-7" << QVariant(-7ll);
    QTest::newRow("signed 64-bit minimum")
        << 2u << "-9223372036854775808" << QVariant(qlonglong(-9223372036854775807ll - 1));
    QTest::newRow("float") << 3u << "0.25" << QVariant(0.25f);
    QTest::newRow("string") << 4u << "Hello" << QVariant(QString("Hello"));
    QTest::newRow("octet string") << 5u << "0x41,0x00" << QVariant(QByteArray("A\0", 2));
    QTest::newRow("other") << 8u << "1" << QVariant();
}

void TestVariableWrapper::datatypeValueToVariant()
{
    QFETCH(uint, code);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);

    DatatypeValue holder;
    holder.code = code;
    convertText(text, &holder);
    const QVariant value = ::datatypeValueToVariant(holder);
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value, expected);
}

void TestVariableWrapper::assignmentTraces()
{
    VariableWrapper *wrapper = variable("V_U16");
    {
        LogCapture log;
        wrapper->setDataFromDevice(0, hex("0001"));
        QVERIFY2(log.messages().isEmpty(), qPrintable(log.dump()));
    }
    Logging::setDebugEnabled(true);
    LogCapture log;
    wrapper->setDataFromDevice(0, hex("0002"));
    Logging::setDebugEnabled(false);
    QCOMPARE(log.count(QtDebugMsg, "assignValue.*QVariant\\(qulonglong, 2\\)$"), 1);
    QCOMPARE(log.count(QtDebugMsg, "^ASSIGNED QVariant\\(qulonglong, 2\\)$"), 1);
    QCOMPARE(log.count(QtDebugMsg, "^CONVERSION:"), 1);
}

QTEST_GUILESS_MAIN(TestVariableWrapper)
#include "tst_variablewrapper.moc"
