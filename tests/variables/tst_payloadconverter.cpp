#include "base/logging.h"
#include "tests/variables/logcapture.h"
#include "variables/payloadconverter.h"

#include <QRandomGenerator>
#include <QtTest>

#include <limits>
#include <type_traits>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The bit-level model the converter must agree with, written bit by bit: bit p of a payload is
// bit p mod 8 of the octet p div 8 places before the last one.
bool referenceBit(const QByteArray &payload, quint64 position)
{
    const int octet = payload.size() - 1 - int(position / 8);
    return (quint8(payload.at(octet)) >> (position % 8)) & 1;
}

quint64 referenceRead(const QByteArray &payload, quint32 offset, quint32 length, bool isSigned)
{
    quint64 value = 0;
    for (quint32 i = 0; i < length; ++i) {
        if (referenceBit(payload, quint64(offset) + i)) {
            value |= quint64(1) << i;
        }
    }
    if (isSigned && (value >> (length - 1)) & 1) {
        for (quint32 i = length; i < 64; ++i) {
            value |= quint64(1) << i;
        }
    }
    return value;
}

void referenceWrite(quint64 value, QByteArray &payload, quint32 offset, quint32 length)
{
    for (quint32 i = 0; i < length; ++i) {
        if ((value >> i) & 1) {
            const quint64 position = quint64(offset) + i;
            const int octet = payload.size() - 1 - int(position / 8);
            payload[octet] = char(quint8(payload.at(octet)) | (1 << (position % 8)));
        }
    }
}

QByteArray randomPayload(int size)
{
    QByteArray payload(size, '\0');
    for (char &octet : payload) {
        octet = char(QRandomGenerator::global()->bounded(256));
    }
    return payload;
}

template<typename T>
QString readAs(const QByteArray &payload, quint32 offset, quint32 length)
{
    const T value = PayloadConverter::fromPayload<T>(payload, offset, length);
    if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else {
        return QString::number(value);
    }
}

QString readAs(const QString &type, const QByteArray &payload, quint32 offset, quint32 length)
{
    if (type == "u8") {
        return readAs<quint8>(payload, offset, length);
    } else if (type == "bool") {
        return readAs<bool>(payload, offset, length);
    } else if (type == "i32") {
        return readAs<qint32>(payload, offset, length);
    } else if (type == "u32") {
        return readAs<quint32>(payload, offset, length);
    } else if (type == "i64") {
        return readAs<qint64>(payload, offset, length);
    } else if (type == "u64") {
        return readAs<quint64>(payload, offset, length);
    }
    qFatal("no such type");
}

void writeAs(const QString &type, const QString &value, QByteArray &payload, quint32 offset,
             quint32 length)
{
    if (type == "i8") {
        PayloadConverter::toPayload<qint8>(qint8(value.toInt()), payload, offset, length);
    } else if (type == "u8") {
        PayloadConverter::toPayload<quint8>(quint8(value.toUInt()), payload, offset, length);
    } else if (type == "bool") {
        PayloadConverter::toPayload<bool>(value == "true", payload, offset, length);
    } else if (type == "i16") {
        PayloadConverter::toPayload<qint16>(qint16(value.toInt()), payload, offset, length);
    } else if (type == "u16") {
        PayloadConverter::toPayload<quint16>(quint16(value.toUInt()), payload, offset, length);
    } else if (type == "i32") {
        PayloadConverter::toPayload<qint32>(value.toInt(), payload, offset, length);
    } else if (type == "u32") {
        PayloadConverter::toPayload<quint32>(value.toUInt(), payload, offset, length);
    } else if (type == "i64") {
        PayloadConverter::toPayload<qint64>(value.toLongLong(), payload, offset, length);
    } else if (type == "u64") {
        PayloadConverter::toPayload<quint64>(value.toULongLong(nullptr, 0), payload, offset,
                                             length);
    } else {
        qFatal("no such type");
    }
}

// Random fields that lie in payloads of 1 to 9 octets, at every offset within them.
struct RandomField
{
    QByteArray payload;
    quint32 offset;
};

RandomField randomField(quint32 length)
{
    const int smallest = int((length + 7) / 8);
    const int size = smallest + int(QRandomGenerator::global()->bounded(10 - smallest));
    const quint32 room = quint32(size) * 8 - length;
    return {randomPayload(size), QRandomGenerator::global()->bounded(room + 1)};
}

template<typename T>
void checkRandomReads(int trialsPerLength)
{
    constexpr bool isBool = std::is_same_v<T, bool>;
    constexpr quint32 width = isBool ? 8 : sizeof(T) * 8;
    for (quint32 length = 1; length <= width; ++length) {
        for (int trial = 0; trial < trialsPerLength; ++trial) {
            const RandomField field = randomField(length);
            const quint64 expected =
                referenceRead(field.payload, field.offset, length, std::is_signed_v<T>);
            const T actual = PayloadConverter::fromPayload<T>(field.payload, field.offset, length);
            if constexpr (isBool) {
                QCOMPARE(actual, expected != 0);
            } else if (quint64(actual) != expected) {
                QFAIL(qPrintable(QStringLiteral("%1 at %2 length %3: %4, expected %5")
                                     .arg(QString(field.payload.toHex(' ')))
                                     .arg(field.offset)
                                     .arg(length)
                                     .arg(actual)
                                     .arg(qint64(expected))));
            }
        }
    }
}

template<typename T>
void checkRandomWrites(int trialsPerLength)
{
    constexpr bool isBool = std::is_same_v<T, bool>;
    constexpr quint32 width = isBool ? 8 : sizeof(T) * 8;
    for (quint32 length = 1; length <= width; ++length) {
        for (int trial = 0; trial < trialsPerLength; ++trial) {
            const RandomField field = randomField(length);
            const quint64 bits = QRandomGenerator::global()->generate64();
            const T value = isBool ? T(bits & 1) : T(bits);
            const quint64 cut =
                length >= 64 ? quint64(value) : quint64(value) & ((quint64(1) << length) - 1);

            // Over random octets: an OR of exactly the field's bits.
            QByteArray expected = field.payload;
            referenceWrite(cut, expected, field.offset, length);
            QByteArray actual = field.payload;
            PayloadConverter::toPayload<T>(value, actual, field.offset, length);
            QCOMPARE(actual.toHex(' '), expected.toHex(' '));

            // Over zero octets: reading the field back gives the cut value, sign-extended.
            QByteArray zeroed(field.payload.size(), '\0');
            PayloadConverter::toPayload<T>(value, zeroed, field.offset, length);
            if constexpr (isBool) {
                QCOMPARE(PayloadConverter::fromPayload<bool>(zeroed, field.offset, length), value);
            } else if constexpr (std::is_signed_v<T>) {
                const qint64 back =
                    PayloadConverter::fromPayload<qint64>(zeroed, field.offset, length);
                QCOMPARE(quint64(back), referenceRead(zeroed, field.offset, length, true));
                if (length == width) {
                    QCOMPARE(back, qint64(value));
                }
            } else {
                QCOMPARE(PayloadConverter::fromPayload<quint64>(zeroed, field.offset, length), cut);
            }
        }
    }
}

} // namespace

class TestPayloadConverter : public QObject
{
    Q_OBJECT

private slots:
    void init() { Logging::setDebugEnabled(false); }

    void reads_data();
    void reads();
    void writes_data();
    void writes();
    void randomReads_data();
    void randomReads();
    void randomWrites();
    void refusedFieldsOfEveryType();
    void tracesOnlyWhileDebugEnabled();
};

void TestPayloadConverter::reads_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("type");
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("logged");

    const QString tooSmall = QStringLiteral("^\\*\\* CONVERSION: payload too small");
    const QString tooFar = QStringLiteral("^\\*\\* CONVERSION INTERNAL ERROR: offset too large");

    QTest::newRow("two octets whole") << hex("1234") << "u32" << 0u << 16u << "4660"
                                      << "";
    QTest::newRow("first octet") << hex("1234") << "u8" << 8u << 8u << "18"
                                 << "";
    QTest::newRow("across the octet boundary") << hex("1234") << "u8" << 4u << 8u << "35"
                                               << "";
    QTest::newRow("low nibble unsigned") << hex("af") << "u8" << 0u << 4u << "15"
                                         << "";
    QTest::newRow("low nibble signed") << hex("af") << "i32" << 0u << 4u << "-1"
                                       << "";
    QTest::newRow("high nibble unsigned") << hex("af") << "u32" << 4u << 4u << "10"
                                          << "";
    QTest::newRow("high nibble signed") << hex("af") << "i32" << 4u << 4u << "-6"
                                        << "";
    QTest::newRow("12 bits signed") << hex("0800") << "i32" << 0u << 12u << "-2048"
                                    << "";
    QTest::newRow("12 bits unsigned") << hex("0800") << "u32" << 0u << 12u << "2048"
                                      << "";
    QTest::newRow("24 bits signed at offset 8") << hex("fffff605") << "i32" << 8u << 24u << "-10"
                                                << "";
    QTest::newRow("inside a longer payload") << hex("aa1234bb") << "u64" << 8u << 16u << "4660"
                                             << "";
    QTest::newRow("64 bits over nine octets")
        << hex("0123456789abcdef00") << "u64" << 4u << 64u << "1311768467463790320"
        << "";
    QTest::newRow("64 bits signed over nine octets")
        << hex("080000000000000000") << "i64" << 4u << 64u << "-9223372036854775808"
        << "";
    QTest::newRow("64 bits all ones signed")
        << hex("ffffffffffffffff") << "i64" << 0u << 64u << "-1"
        << "";
    QTest::newRow("bool of a non-zero field") << hex("f0") << "bool" << 4u << 4u << "true"
                                              << "";
    QTest::newRow("bool of a zero field") << hex("0f") << "bool" << 4u << 4u << "false"
                                          << "";
    QTest::newRow("bool bit set") << hex("02") << "bool" << 1u << 1u << "true"
                                  << "";
    QTest::newRow("bool bit clear") << hex("02") << "bool" << 0u << 1u << "false"
                                    << "";
    QTest::newRow("empty field") << hex("ff") << "u32" << 0u << 0u << "0"
                                 << "";

    QTest::newRow("too small i32") << hex("12") << "i32" << 0u << 16u << "2147483647" << tooSmall;
    QTest::newRow("too small u8") << hex("") << "u8" << 0u << 8u << "255" << tooSmall;
    QTest::newRow("too small bool") << hex("") << "bool" << 0u << 1u << "true" << tooSmall;
    QTest::newRow("too small u32") << hex("12") << "u32" << 4u << 8u << "4294967295" << tooSmall;
    QTest::newRow("too small i64")
        << hex("1234") << "i64" << 0u << 24u << "9223372036854775807" << tooSmall;
    QTest::newRow("too small u64")
        << hex("1234") << "u64" << 0u << 64u << "18446744073709551615" << tooSmall;
    QTest::newRow("offset too large")
        << hex("1234") << "i32" << 16u << 8u << "2147483647" << tooFar;
    QTest::newRow("offset reaching past the start")
        << hex("1234") << "u32" << 12u << 8u << "4294967295" << tooFar;
    QTest::newRow("huge offset") << hex("1234") << "u8" << 4000000000u << 8u << "255" << tooFar;
}

void TestPayloadConverter::reads()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, type);
    QFETCH(quint32, offset);
    QFETCH(quint32, length);
    QFETCH(QString, expected);
    QFETCH(QString, logged);

    LogCapture log;
    QCOMPARE(readAs(type, payload, offset, length), expected);
    if (logged.isEmpty()) {
        QVERIFY2(log.messages().isEmpty(), qPrintable(log.dump()));
    } else {
        QCOMPARE(log.messages().size(), 1);
        QVERIFY2(log.messages().first().text.contains(QRegularExpression(logged)),
                 qPrintable(log.dump()));
        QVERIFY(log.messages().first().type != QtDebugMsg);
    }
}

void TestPayloadConverter::writes_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("logged");

    const QString tooSmall = QStringLiteral("^\\*\\* CONVERSION: payload too small");
    const QString tooFar = QStringLiteral("^\\*\\* CONVERSION INTERNAL ERROR: offset too large");

    QTest::newRow("negative 12 bits at offset 4") << hex("0000") << "i32"
                                                  << "-1" << 4u << 12u << hex("fff0") << "";
    QTest::newRow("300 cut to 8 bits") << hex("00") << "u32"
                                       << "300" << 0u << 8u << hex("2c") << "";
    QTest::newRow("300 signed cut to 8 bits") << hex("00") << "i16"
                                              << "300" << 0u << 8u << hex("2c") << "";
    QTest::newRow("bool true ORed in") << hex("01") << "bool"
                                       << "true" << 3u << 1u << hex("09") << "";
    QTest::newRow("bool false leaves the octet") << hex("01") << "bool"
                                                 << "false" << 3u << 1u << hex("01") << "";
    QTest::newRow("64 bits over nine octets")
        << hex("000000000000000000") << "u64"
        << "0x123456789abcdef0" << 4u << 64u << hex("0123456789abcdef00") << "";
    QTest::newRow("negative 8 bits in the first octet") << hex("0000") << "i8"
                                                        << "-1" << 8u << 8u << hex("ff00") << "";
    QTest::newRow("negative 16 bits at the end") << hex("000000") << "i16"
                                                 << "-2" << 0u << 16u << hex("00fffe") << "";
    QTest::newRow("16 bits across three octets") << hex("000000") << "u16"
                                                 << "43981" << 4u << 16u << hex("0abcd0") << "";
    QTest::newRow("set bits stay set") << hex("ff") << "u8"
                                       << "0" << 2u << 4u << hex("ff") << "";
    QTest::newRow("bits outside are kept") << hex("f0") << "u8"
                                           << "15" << 0u << 4u << hex("ff") << "";
    QTest::newRow("signed 64 bits")
        << hex("0000000000000000") << "i64"
        << "-81985529216486896" << 0u << 64u << hex("fedcba9876543210") << "";
    QTest::newRow("empty field") << hex("00") << "u32"
                                 << "5" << 0u << 0u << hex("00") << "";

    QTest::newRow("too small") << hex("00") << "u32"
                               << "1" << 0u << 16u << hex("00") << tooSmall;
    QTest::newRow("offset too large") << hex("0000") << "u8"
                                      << "1" << 16u << 8u << hex("0000") << tooFar;
    QTest::newRow("huge offset") << hex("0000") << "i64"
                                 << "1" << 4000000000u << 8u << hex("0000") << tooFar;
}

void TestPayloadConverter::writes()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(quint32, offset);
    QFETCH(quint32, length);
    QFETCH(QByteArray, expected);
    QFETCH(QString, logged);

    LogCapture log;
    writeAs(type, value, payload, offset, length);
    QCOMPARE(payload.toHex(' '), expected.toHex(' '));
    if (logged.isEmpty()) {
        QVERIFY2(log.messages().isEmpty(), qPrintable(log.dump()));
    } else {
        QCOMPARE(log.messages().size(), 1);
        QVERIFY2(log.messages().first().text.contains(QRegularExpression(logged)),
                 qPrintable(log.dump()));
    }
}

void TestPayloadConverter::randomReads_data()
{
    QTest::addColumn<bool>("traced");
    QTest::addColumn<int>("trials");
    // Untraced, fields of up to 64 bits with their shift take the quick read; traced, every
    // field takes the checked one. Both must read alike.
    QTest::newRow("untraced") << false << 200;
    QTest::newRow("traced") << true << 20;
}

void TestPayloadConverter::randomReads()
{
    QFETCH(bool, traced);
    QFETCH(int, trials);
    Logging::setDebugEnabled(traced);
    LogCapture log;
    checkRandomReads<quint8>(trials);
    checkRandomReads<bool>(trials);
    checkRandomReads<qint32>(trials);
    checkRandomReads<quint32>(trials);
    checkRandomReads<qint64>(trials);
    checkRandomReads<quint64>(trials);
    Logging::setDebugEnabled(false);
    if (traced) {
        QCOMPARE(log.problems(), 0);
        QVERIFY(log.count(QtDebugMsg, "^CONVERSION:") > 0);
    } else {
        QVERIFY2(log.messages().isEmpty(), qPrintable(log.dump()));
    }
}

void TestPayloadConverter::randomWrites()
{
    LogCapture log;
    checkRandomWrites<qint8>(200);
    checkRandomWrites<quint8>(200);
    checkRandomWrites<bool>(200);
    checkRandomWrites<qint16>(200);
    checkRandomWrites<quint16>(200);
    checkRandomWrites<qint32>(200);
    checkRandomWrites<quint32>(200);
    checkRandomWrites<qint64>(200);
    checkRandomWrites<quint64>(200);
    QVERIFY2(log.messages().isEmpty(), qPrintable(log.dump()));
}

// A field that reaches past the start of the payload, by any amount: every read type gives its
// error value and every write type leaves the payload as it was, with exactly one report.
void TestPayloadConverter::refusedFieldsOfEveryType()
{
    const QStringList readTypes = {"u8", "bool", "i32", "u32", "i64", "u64"};
    const QStringList errorValues = {
        "255", "true", "2147483647", "4294967295", "9223372036854775807", "18446744073709551615"};
    const QStringList writeTypes = {"i8", "u8", "bool", "i16", "u16", "i32", "u32", "i64", "u64"};
    for (int trial = 0; trial < 500; ++trial) {
        const int size = int(QRandomGenerator::global()->bounded(10));
        const int t = int(QRandomGenerator::global()->bounded(readTypes.size()));
        const quint32 width = readTypes[t] == "bool" || readTypes[t] == "u8" ? 8
                              : readTypes[t].endsWith("32")                  ? 32
                                                                             : 64;
        const quint32 length = 1 + QRandomGenerator::global()->bounded(width);
        // Past the start by 1 to 40 bits.
        const quint32 offset =
            quint32(qMax(0, size * 8 - int(length))) + 1 + QRandomGenerator::global()->bounded(40);
        const QByteArray payload = randomPayload(size);

        LogCapture log;
        QCOMPARE(readAs(readTypes[t], payload, offset, length), errorValues[t]);
        QCOMPARE(log.problems(), 1);

        log.clear();
        const quint32 writeLength = 1 + QRandomGenerator::global()->bounded(8);
        const quint32 writeOffset = quint32(qMax(0, size * 8 - int(writeLength))) + 1 +
                                    QRandomGenerator::global()->bounded(40);
        const QString type =
            writeTypes[int(QRandomGenerator::global()->bounded(writeTypes.size()))];
        QByteArray written = payload;
        writeAs(type, QStringLiteral("1"), written, writeOffset, writeLength);
        QCOMPARE(written, payload);
        QCOMPARE(log.problems(), 1);
    }
}

void TestPayloadConverter::tracesOnlyWhileDebugEnabled()
{
    const QByteArray payload = hex("1234");
    {
        LogCapture log;
        PayloadConverter::fromPayload<quint32>(payload, 0, 8);
        QByteArray out(2, '\0');
        PayloadConverter::toPayload<quint32>(7, out, 4, 8);
        QVERIFY2(log.messages().isEmpty(), qPrintable(log.dump()));
    }

    Logging::setDebugEnabled(true);
    LogCapture log;
    QCOMPARE(PayloadConverter::fromPayload<quint32>(payload, 0, 8), 0x34u);
    QCOMPARE(log.count(QtDebugMsg, "fromPayload.*\"12 34\" 0 8$"), 1);
    QCOMPARE(log.count(QtDebugMsg, "^CONVERSION: \"12 34\" 0 8 -> 52$"), 1);
    // One octet of a 32-bit type: the note that a narrower type would do.
    QCOMPARE(log.count(QtDebugMsg, "^\\*\\* CONVERSION: type too large for the bitlength 32 > 8$"),
             1);
    QCOMPARE(log.problems(), 0);

    log.clear();
    QByteArray out(2, '\0');
    PayloadConverter::toPayload<quint32>(0x2f, out, 4, 8);
    QCOMPARE(out, hex("02f0"));
    QCOMPARE(log.count(QtDebugMsg, "toPayload.*\"00 00\" 4 8$"), 1);
    QCOMPARE(log.count(QtDebugMsg, "^CONVERSION: 47 4 8 -> \"2f0\" \"02 f0\"$"), 1);

    // Spans of at least half the type's octets, and 8- or 16-bit types, get no note.
    log.clear();
    PayloadConverter::fromPayload<quint32>(payload, 0, 16);
    PayloadConverter::fromPayload<quint64>(hex("00000000"), 0, 32);
    PayloadConverter::fromPayload<quint8>(payload, 0, 1);
    QByteArray small(1, '\0');
    PayloadConverter::toPayload<qint16>(1, small, 0, 1);
    QCOMPARE(log.count(QtDebugMsg, "type too large"), 0);
    QCOMPARE(log.count(QtDebugMsg, "^CONVERSION:"), 4);
    Logging::setDebugEnabled(false);
}

QTEST_GUILESS_MAIN(TestPayloadConverter)
#include "tst_payloadconverter.moc"
