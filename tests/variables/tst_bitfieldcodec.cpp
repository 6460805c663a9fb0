#include "iodd/datatypekind.h"
#include "tests/variables/logcapture.h"
#include "variables/bitfieldcodec.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

using Holding = BitFieldCodec::Holding;

Q_DECLARE_METATYPE(Holding)

namespace {

constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr quint64 uint64Max = std::numeric_limits<quint64>::max();

} // namespace

class TestBitFieldCodec : public QObject
{
    Q_OBJECT

private slots:
    void integerRangeOfTheBitLength_data();
    void integerRangeOfTheBitLength();
    void roundTripAtTheTypeLimits_data();
    void roundTripAtTheTypeLimits();
    void otherCodesCarryNoValue();
};

void TestBitFieldCodec::integerRangeOfTheBitLength_data()
{
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<qint64>("lowest");
    QTest::addColumn<quint64>("highest");

    QTest::newRow("unsigned 0 (no length): only 0") << 0u << false << 0ll << 0ull;
    QTest::newRow("unsigned 1") << 1u << false << 0ll << 1ull;
    QTest::newRow("unsigned 8") << 8u << false << 0ll << 255ull;
    QTest::newRow("unsigned 12") << 12u << false << 0ll << 4095ull;
    QTest::newRow("unsigned 32") << 32u << false << 0ll << 4294967295ull;
    QTest::newRow("unsigned 53") << 53u << false << 0ll << 9007199254740991ull;
    QTest::newRow("unsigned 54") << 54u << false << 0ll << 18014398509481983ull;
    QTest::newRow("unsigned 63") << 63u << false << 0ll << quint64(int64Max);
    QTest::newRow("unsigned 64") << 64u << false << 0ll << uint64Max;
    QTest::newRow("unsigned 65 counts as 64") << 65u << false << 0ll << uint64Max;
    QTest::newRow("signed 0 counts as 1") << 0u << true << -1ll << 0ull;
    QTest::newRow("signed 1") << 1u << true << -1ll << 0ull;
    QTest::newRow("signed 8") << 8u << true << -128ll << 127ull;
    QTest::newRow("signed 12") << 12u << true << -2048ll << 2047ull;
    QTest::newRow("signed 32") << 32u << true << -2147483648ll << 2147483647ull;
    QTest::newRow("signed 54") << 54u << true << -9007199254740992ll << 9007199254740991ull;
    QTest::newRow("signed 63") << 63u << true << -4611686018427387904ll << 4611686018427387903ull;
    QTest::newRow("signed 64") << 64u << true << int64Min << quint64(int64Max);
    QTest::newRow("signed 200 counts as 64") << 200u << true << int64Min << quint64(int64Max);
}

void TestBitFieldCodec::integerRangeOfTheBitLength()
{
    QFETCH(quint32, bits);
    QFETCH(bool, isSigned);
    QFETCH(qint64, lowest);
    QFETCH(quint64, highest);

    const IntegerRange range = integerRange(bits, isSigned);
    QCOMPARE(range.lowest, lowest);
    QCOMPARE(range.highest, highest);

    // The bounds are inside, the numbers next to them outside, compared exactly.
    QVERIFY(range.contains(highest));
    QVERIFY(range.contains(lowest));
    if (highest < uint64Max) {
        QVERIFY(!range.contains(highest + 1));
    }
    if (highest < quint64(int64Max)) {
        QVERIFY(!range.contains(qint64(highest) + 1));
    }
    if (lowest > int64Min) {
        QVERIFY(!range.contains(lowest - 1));
    }

    // What the menus and process data take as the datatype's limits.
    double low = 0.0;
    double high = 0.0;
    QVERIFY(datatypeLimits(isSigned ? IntegerCode : UIntegerCode, bits, &low, &high));
    QCOMPARE(low, double(lowest));
    QCOMPARE(high, double(highest));
}

void TestBitFieldCodec::roundTripAtTheTypeLimits_data()
{
    QTest::addColumn<Holding>("holding");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("bitLength");
    QTest::addColumn<quint32>("bitOffset");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("payload");

    const Holding parameter = Holding::Parameter;
    const Holding processData = Holding::ProcessData;
    const float infinity = std::numeric_limits<float>::infinity();

    QTest::newRow("parameter Boolean") << parameter << quint32(BooleanCode) << 1u << 0u
                                       << QVariant(true) << QByteArray::fromHex("01");
    QTest::newRow("parameter UInteger 8, highest") << parameter << quint32(UIntegerCode) << 8u << 0u
                                                   << QVariant(255ull) << QByteArray::fromHex("ff");
    QTest::newRow("parameter UInteger 24, highest")
        << parameter << quint32(UIntegerCode) << 24u << 0u << QVariant(16777215ull)
        << QByteArray::fromHex("ffffff");
    QTest::newRow("parameter UInteger 64, highest")
        << parameter << quint32(UIntegerCode) << 64u << 0u << QVariant(qulonglong(uint64Max))
        << QByteArray::fromHex("ffffffffffffffff");
    QTest::newRow("parameter UInteger 64 at offset 4, highest")
        << parameter << quint32(UIntegerCode) << 64u << 4u << QVariant(qulonglong(uint64Max))
        << QByteArray::fromHex("0ffffffffffffffff0");
    QTest::newRow("parameter Integer 8, lowest") << parameter << quint32(IntegerCode) << 8u << 0u
                                                 << QVariant(-128ll) << QByteArray::fromHex("80");
    QTest::newRow("parameter Integer 8, highest") << parameter << quint32(IntegerCode) << 8u << 0u
                                                  << QVariant(127ll) << QByteArray::fromHex("7f");
    QTest::newRow("parameter Integer 12 at offset 4, lowest")
        << parameter << quint32(IntegerCode) << 12u << 4u << QVariant(-2048ll)
        << QByteArray::fromHex("8000");
    QTest::newRow("parameter Integer 64, lowest")
        << parameter << quint32(IntegerCode) << 64u << 0u << QVariant(qlonglong(int64Min))
        << QByteArray::fromHex("8000000000000000");
    QTest::newRow("parameter Integer 64, highest")
        << parameter << quint32(IntegerCode) << 64u << 0u << QVariant(qlonglong(int64Max))
        << QByteArray::fromHex("7fffffffffffffff");
    QTest::newRow("parameter Float32, highest")
        << parameter << quint32(Float32Code) << 32u << 0u << QVariant(FLT_MAX)
        << QByteArray::fromHex("7f7fffff");
    QTest::newRow("parameter Float32, -INF")
        << parameter << quint32(Float32Code) << 32u << 0u << QVariant(-infinity)
        << QByteArray::fromHex("ff800000");
    QTest::newRow("parameter String, padded")
        << parameter << quint32(StringCode) << 40u << 0u << QVariant(QString("ABC"))
        << QByteArray::fromHex("4142430000");
    QTest::newRow("parameter OctetString at offset 8")
        << parameter << quint32(OctetStringCode) << 16u << 8u
        << QVariant(QByteArray::fromHex("ff01")) << QByteArray::fromHex("ff0100");
    // A TimeT and a TimeSpanT are the unsigned and signed 64-bit numbers of their 8 octets.
    QTest::newRow("parameter TimeT, latest")
        << parameter << quint32(TimeCode) << 64u << 0u << QVariant(qulonglong(uint64Max))
        << QByteArray::fromHex("ffffffffffffffff");
    QTest::newRow("parameter TimeSpanT, negative")
        << parameter << quint32(TimeSpanCode) << 64u << 0u << QVariant(qlonglong(-4294967296ll))
        << QByteArray::fromHex("ffffffff00000000");

    QTest::newRow("process data UInteger 32, highest")
        << processData << quint32(UIntegerCode) << 32u << 0u << QVariant(4294967295u)
        << QByteArray::fromHex("ffffffff");
    QTest::newRow("process data UInteger 33, highest")
        << processData << quint32(UIntegerCode) << 33u << 0u << QVariant(8589934591ull)
        << QByteArray::fromHex("01ffffffff");
    QTest::newRow("process data UInteger 64, highest")
        << processData << quint32(UIntegerCode) << 64u << 0u << QVariant(qulonglong(uint64Max))
        << QByteArray::fromHex("ffffffffffffffff");
    QTest::newRow("process data Integer 32, lowest")
        << processData << quint32(IntegerCode) << 32u << 0u << QVariant(int(-2147483647 - 1))
        << QByteArray::fromHex("80000000");
    QTest::newRow("process data Integer 40 at offset 4, lowest")
        << processData << quint32(IntegerCode) << 40u << 4u << QVariant(-549755813888ll)
        << QByteArray::fromHex("080000000000");
    QTest::newRow("process data Integer 64, highest")
        << processData << quint32(IntegerCode) << 64u << 0u << QVariant(qlonglong(int64Max))
        << QByteArray::fromHex("7fffffffffffffff");
    QTest::newRow("process data Float32, lowest")
        << processData << quint32(Float32Code) << 32u << 0u << QVariant(-double(FLT_MAX))
        << QByteArray::fromHex("ff7fffff");
    QTest::newRow("process data Float32, +INF")
        << processData << quint32(Float32Code) << 32u << 0u << QVariant(double(infinity))
        << QByteArray::fromHex("7f800000");
}

void TestBitFieldCodec::roundTripAtTheTypeLimits()
{
    QFETCH(Holding, holding);
    QFETCH(quint32, code);
    QFETCH(quint32, bitLength);
    QFETCH(quint32, bitOffset);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, payload);

    LogCapture log;
    const BitFieldCodec codec(holding, code, bitLength, (bitLength + 7) / 8);
    QVERIFY(codec.carriesValues());

    QByteArray written(payload.size(), '\0');
    QVERIFY(codec.encode(value, written, bitOffset));
    QCOMPARE(written.toHex(' '), payload.toHex(' '));

    const QVariant read = codec.decode(payload, bitOffset);
    QCOMPARE(read.typeName(), value.typeName());
    QCOMPARE(read, value);
    // Decoded in place over a value of every other kind, as process data decode frame after
    // frame: the same type and value.
    for (const QVariant &before : {QVariant(), QVariant(false), QVariant(-1), QVariant(2.5),
                                   QVariant(QString("old")), QVariant(QByteArray("old"))}) {
        QVariant inPlace = before;
        codec.decode(payload, bitOffset, inPlace);
        QCOMPARE(inPlace.typeName(), value.typeName());
        QCOMPARE(inPlace, value);
    }

    // A value of another type is held as the decoded one is.
    const QVariant asText = codec.held(QVariant(value.toString()));
    if (code != BooleanCode && code != OctetStringCode && code != Float32Code) {
        QCOMPARE(asText.typeName(), value.typeName());
        QCOMPARE(asText, value);
    }
    QCOMPARE(log.problems(), 0);
}

void TestBitFieldCodec::otherCodesCarryNoValue()
{
    LogCapture log;
    for (const quint32 code : {9u, quint32(OtherCode), 255u}) {
        const BitFieldCodec codec(Holding::Parameter, code, 8, 1);
        QVERIFY(!codec.carriesValues());
        QByteArray payload(1, '\0');
        QVERIFY(!codec.encode(QVariant(7), payload, 0));
        QCOMPARE(payload, QByteArray(1, '\0'));
        QVERIFY(!codec.decode(QByteArray::fromHex("07"), 0).isValid());
        QCOMPARE(codec.held(QVariant(7)), QVariant(7));
        double low = 0.5;
        double high = 1.5;
        QVERIFY(!datatypeLimits(code, 8, &low, &high));
        QCOMPARE(low, 0.5);
        QCOMPARE(high, 1.5);
    }
    QCOMPARE(log.problems(), 0);
}

QTEST_MAIN(TestBitFieldCodec)
#include "tst_bitfieldcodec.moc"
