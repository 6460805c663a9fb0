#include "base/logging.h"
#include "iodd/datatypeelements.h"
#include "tests/variables/elementfixture.h"
#include "tests/variables/logcapture.h"
#include "variables/recorditemwrapper.h"

#include <QtTest>

#include <cfloat>
#include <cmath>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

std::unique_ptr<RecordItemT> recordItem(const QString &offset, const QString &datatype)
{
    return parseElement<RecordItemT>(
        QStringLiteral("<RecordItem subindex=\"3\" bitOffset=\"%1\">%2<Name textId=\"TN_Item\"/>"
                       "</RecordItem>")
            .arg(offset, datatype));
}

} // namespace

class TestRecordItemWrapper : public QObject
{
    Q_OBJECT

private slots:
    void init() { Logging::setDebugEnabled(false); }

    void decoding_data();
    void decoding();
    void construction();
    void unsupportedDatatypes();
    void everyFrameKeepsItsInterval();
    void encoding_data();
    void encoding();
    void acceptedOutputValues_data();
    void acceptedOutputValues();
    void traces();
};

void TestRecordItemWrapper::decoding_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("datatype");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("outOfRange");
    QTest::addColumn<QString>("singleValue");

    const QString u12 = "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"12\"/>";
    const QString i8 = "<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"8\"/>";
    const QString i8Range = "<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"8\">"
                            "<ValueRange lowerValue=\"-100\" upperValue=\"100\"/>"
                            "<ValueRange lowerValue=\"-5\" upperValue=\"5\"/></SimpleDatatype>";
    const QString boolean = "<SimpleDatatype xsi:type=\"BooleanT\"/>";
    const QString u8Single = "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\">"
                             "<SingleValue value=\"2\"><Name textId=\"TN_Two\"/></SingleValue>"
                             "<SingleValue value=\"\"><Name textId=\"TN_Empty\"/></SingleValue>"
                             "</SimpleDatatype>";
    const QString i8Single = "<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"8\">"
                             "<SingleValue value=\"-1\"><Name textId=\"TN_Off\"/></SingleValue>"
                             "</SimpleDatatype>";
    const QString halfRange = "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\">"
                              "<ValueRange lowerValue=\"x\" upperValue=\"200\"/></SimpleDatatype>";
    const QString u40 = "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"40\"/>";
    const QString i24 = "<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"24\"/>";
    const QString f32 = "<SimpleDatatype xsi:type=\"Float32T\"/>";
    const QString f32Range = "<SimpleDatatype xsi:type=\"Float32T\">"
                             "<ValueRange lowerValue=\"0\" upperValue=\"1.5\"/></SimpleDatatype>";
    const double u40High = 1099511627775.0;

    QTest::newRow("12 bits across octets")
        << "4" << u12 << hex("123456") << QVariant(837u) << 0.0 << 4095.0 << false << "";
    QTest::newRow("signed octet") << "0" << i8 << hex("f6") << QVariant(-10) << -128.0 << 127.0
                                  << false << "";
    QTest::newRow("signed octet outside its range")
        << "0" << i8Range << hex("f6") << QVariant(-10) << -5.0 << 5.0 << true << "";
    QTest::newRow("signed octet inside its range")
        << "0" << i8Range << hex("05") << QVariant(5) << -5.0 << 5.0 << false << "";
    QTest::newRow("boolean set") << "0" << boolean << hex("01") << QVariant(true) << 0.0 << 1.0
                                 << false << "";
    QTest::newRow("boolean clear")
        << "0" << boolean << hex("02") << QVariant(false) << 0.0 << 1.0 << false << "";
    QTest::newRow("boolean at bit 1")
        << "1" << boolean << hex("02") << QVariant(true) << 0.0 << 1.0 << false << "";
    QTest::newRow("single value") << "0" << u8Single << hex("02") << QVariant(2u) << 0.0 << 255.0
                                  << false << "TN_Two";
    QTest::newRow("no single value")
        << "0" << u8Single << hex("03") << QVariant(3u) << 0.0 << 255.0 << false << "";
    QTest::newRow("negative single value")
        << "0" << i8Single << hex("ff") << QVariant(-1) << -128.0 << 127.0 << false << "TN_Off";
    QTest::newRow("bound that is no number")
        << "0" << halfRange << hex("c9") << QVariant(201u) << 0.0 << 200.0 << true << "";
    QTest::newRow("40 bits") << "8" << u40 << hex("ff0102030405")
                             << QVariant(qulonglong(0xff01020304)) << 0.0 << u40High << false << "";
    QTest::newRow("signed 24 bits at offset 8")
        << "8" << i24 << hex("fffff605") << QVariant(-10) << -8388608.0 << 8388607.0 << false << "";
    QTest::newRow("float") << "0" << f32 << hex("c0490fdb") << QVariant(double(-3.14159274f))
                           << -double(FLT_MAX) << double(FLT_MAX) << false << "";
    QTest::newRow("float inside its range")
        << "8" << f32Range << hex("3fc0000000") << QVariant(1.5) << 0.0 << 1.5 << false << "";
    QTest::newRow("float outside its range")
        << "0" << f32Range << hex("40000000") << QVariant(2.0) << 0.0 << 1.5 << true << "";
    // Text up to its first zero octet; octets as they are.
    QTest::newRow("string")
        << "8"
        << "<SimpleDatatype xsi:type=\"StringT\" fixedLength=\"4\" encoding=\"UTF-8\"/>"
        << hex("616200000f") << QVariant(QStringLiteral("ab")) << 0.0 << 1.0 << false << "";
    QTest::newRow("octet string") << "0"
                                  << "<SimpleDatatype xsi:type=\"OctetStringT\" fixedLength=\"2\"/>"
                                  << hex("7f00") << QVariant(hex("7f00")) << 0.0 << 1.0 << false
                                  << "";
}

void TestRecordItemWrapper::decoding()
{
    QFETCH(QString, offset);
    QFETCH(QString, datatype);
    QFETCH(QByteArray, frame);
    QFETCH(QVariant, expected);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, outOfRange);
    QFETCH(QString, singleValue);

    const auto element = recordItem(offset, datatype);
    LogCapture log;
    RecordItemWrapper item(element.get());
    item.setData(frame, 20);
    QCOMPARE(item.getValue().userType(), expected.userType());
    QCOMPARE(item.getValue(), expected);
    QCOMPARE(item.getLow(), low);
    QCOMPARE(item.getHigh(), high);
    QCOMPARE(item.isOutOfRange(), outOfRange);
    QCOMPARE(item.getSingleValueText(), singleValue);
    QCOMPARE(item.getInterval(), qint64(20));
    QVERIFY2(log.problems() == 0, qPrintable(log.dump()));
}

void TestRecordItemWrapper::construction()
{
    const auto element =
        recordItem("4", "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"12\"/>");
    LogCapture log;
    RecordItemWrapper item(element.get());
    QCOMPARE(item.getNameTextId(), QString("TN_Item"));
    QCOMPARE(item.getSubindex(), 3u);
    QCOMPARE(item.getBitOffset(), 4u);
    QCOMPARE(item.getBitLength(), 12u);
    QCOMPARE(item.getType(), quint32(RecordItemWrapper::UInteger));
    QVERIFY(!item.getValue().isValid());
    QVERIFY(!item.isOutOfRange());
    QCOMPARE(log.count(QtInfoMsg, "^Process data record \"TN_Item\" subindex 3 type 1 bit offset 4 "
                                  "bit len 12 low 0 high 4095$"),
             1);

    // A frame too short for the item gives the converter's error value.
    LogCapture shortFrame;
    QCOMPARE(item.convertIncomingData(hex("")), QVariant(4294967295u));
    QCOMPARE(shortFrame.count(QtWarningMsg, "payload too small"), 1);

    const auto boolean = recordItem("7", "<SimpleDatatype xsi:type=\"BooleanT\"/>");
    RecordItemWrapper flag(boolean.get());
    QVERIFY(flag.isBoolean());
    QCOMPARE(flag.getBitLength(), 1u);
    QVERIFY(!item.isBoolean());
}

void TestRecordItemWrapper::unsupportedDatatypes()
{
    // Strings and octet strings have values of their own (stringsAndOctets).
    const QStringList datatypes = {"<SimpleDatatype xsi:type=\"TimeT\"/>",
                                   "<SimpleDatatype xsi:type=\"TimeSpanT\"/>",
                                   "<DatatypeRef datatypeId=\"D\"/>"};
    for (const QString &datatype : datatypes) {
        const auto element = recordItem("0", datatype);
        LogCapture log;
        RecordItemWrapper item(element.get());
        QCOMPARE(log.count(QtCriticalMsg, "RecordItemWrapper.*Unsupported type"), 1);
        QCOMPARE(item.getType(), 255u);
        item.setData(hex("4142"), 0);
        item.setData(hex("4142"), 0);
        QVERIFY(!item.getValue().isValid());
        QVERIFY(!item.isOutOfRange());
        QVERIFY(item.getSingleValueText().isEmpty());
        // Reported once, not with every frame.
        QCOMPARE(log.count(QtCriticalMsg, "255 not implemented$"), 1);
        QByteArray frame(2, '\0');
        item.setValue(QStringLiteral("AB"));
        item.convertOutgoingData(frame);
        QCOMPARE(frame, QByteArray(2, '\0'));
    }
}

void TestRecordItemWrapper::everyFrameKeepsItsInterval()
{
    const auto element =
        recordItem("0", "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>");
    RecordItemWrapper item(element.get());
    item.setData(hex("07"), 20);
    QCOMPARE(item.getInterval(), qint64(20));
    item.setData(hex("09"), 21);
    QCOMPARE(item.getInterval(), qint64(21));
    QCOMPARE(item.getValue(), QVariant(9u));
}

void TestRecordItemWrapper::encoding_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("datatype");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("unsigned octet") << "0"
                                    << "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>"
                                    << QVariant(2) << QVariant(2u) << hex("0002");
    QTest::newRow("signed in the first octet")
        << "8"
        << "<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"8\"/>" << QVariant("-1")
        << QVariant(-1) << hex("ff00");
    QTest::newRow("boolean") << "9"
                             << "<SimpleDatatype xsi:type=\"BooleanT\"/>" << QVariant(1)
                             << QVariant(true) << hex("0200");
    QTest::newRow("12 bits across octets")
        << "2"
        << "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"12\"/>" << QVariant(0xabc)
        << QVariant(0xabcu) << hex("2af0");
    QTest::newRow("float") << "0"
                           << "<SimpleDatatype xsi:type=\"Float32T\"/>" << QVariant(0.25f)
                           << QVariant(0.25) << hex("3e800000");
    QTest::newRow("string padded to its length")
        << "0"
        << "<SimpleDatatype xsi:type=\"StringT\" fixedLength=\"3\"/>" << QVariant("ok")
        << QVariant(QStringLiteral("ok")) << hex("6f6b00");
    QTest::newRow("octets in their field")
        << "8"
        << "<SimpleDatatype xsi:type=\"OctetStringT\" fixedLength=\"2\"/>" << QVariant(hex("0aff"))
        << QVariant(hex("0aff")) << hex("0aff00");
}

void TestRecordItemWrapper::acceptedOutputValues_data()
{
    QTest::addColumn<QString>("datatype");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    const QString range = "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\">"
                          "<ValueRange lowerValue=\"10\" upperValue=\"20\"/></SimpleDatatype>";
    const QString singles = "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\">"
                            "<SingleValue value=\"0\"><Name textId=\"TN_A\"/></SingleValue>"
                            "<SingleValue value=\"2\"><Name textId=\"TN_B\"/></SingleValue>"
                            "</SimpleDatatype>";
    const QString both = "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\">"
                         "<SingleValue value=\"255\"><Name textId=\"TN_Full\"/></SingleValue>"
                         "<ValueRange lowerValue=\"0\" upperValue=\"200\"/></SimpleDatatype>";
    const QString u8 = "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>";
    const QString i8 = "<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"8\"/>";
    const QString f32 = "<SimpleDatatype xsi:type=\"Float32T\">"
                        "<ValueRange lowerValue=\"0\" upperValue=\"1.5\"/></SimpleDatatype>";
    const QString text = "<SimpleDatatype xsi:type=\"StringT\" fixedLength=\"2\"/>";
    const QString octets = "<SimpleDatatype xsi:type=\"OctetStringT\" fixedLength=\"2\"/>";
    QTest::newRow("in the range") << range << QVariant(15ull) << true;
    QTest::newRow("below the range") << range << QVariant(9ull) << false;
    QTest::newRow("above the range") << range << QVariant(21ull) << false;
    QTest::newRow("a single value") << singles << QVariant(2ull) << true;
    QTest::newRow("single values only, none of them") << singles << QVariant(1ull) << false;
    QTest::newRow("a single value outside the range") << both << QVariant(255ull) << true;
    QTest::newRow("outside the range, no single value") << both << QVariant(201ull) << false;
    QTest::newRow("any value of its bits") << u8 << QVariant(255ull) << true;
    QTest::newRow("beyond its bits") << u8 << QVariant(256ull) << false;
    QTest::newRow("signed lowest") << i8 << QVariant(-128ll) << true;
    QTest::newRow("signed below") << i8 << QVariant(-129ll) << false;
    QTest::newRow("float at its top") << f32 << QVariant(1.5) << true;
    QTest::newRow("float above") << f32 << QVariant(1.6) << false;
    QTest::newRow("float no number") << f32 << QVariant(std::nan("")) << false;
    QTest::newRow("text of its length") << text << QVariant("ab") << true;
    QTest::newRow("text too long") << text << QVariant("abc") << false;
    QTest::newRow("two octets of UTF-8") << text << QVariant(QString::fromUtf8("\u00e9")) << true;
    QTest::newRow("three octets of UTF-8")
        << text << QVariant(QString::fromUtf8("\u00e9a")) << false;
    QTest::newRow("octets of its length") << octets << QVariant(hex("0102")) << true;
    QTest::newRow("octets too long") << octets << QVariant(hex("010203")) << false;
    QTest::newRow("boolean") << "<SimpleDatatype xsi:type=\"BooleanT\"/>" << QVariant(true) << true;
}

void TestRecordItemWrapper::acceptedOutputValues()
{
    QFETCH(QString, datatype);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    const auto element = recordItem("0", datatype);
    const RecordItemWrapper item(element.get());
    QCOMPARE(item.accepts(value), accepted);
}

void TestRecordItemWrapper::encoding()
{
    QFETCH(QString, offset);
    QFETCH(QString, datatype);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(QByteArray, frame);

    const auto element = recordItem(offset, datatype);
    RecordItemWrapper item(element.get());
    item.setValue(value);
    QCOMPARE(item.getValue().userType(), stored.userType());
    QCOMPARE(item.getValue(), stored);
    QByteArray out(frame.size(), '\0');
    item.convertOutgoingData(out);
    QCOMPARE(out.toHex(' '), frame.toHex(' '));
    // What is written reads back.
    QCOMPARE(item.convertIncomingData(out), stored);
}

void TestRecordItemWrapper::traces()
{
    const auto element = recordItem("0", "<SimpleDatatype xsi:type=\"IntegerT\" bitLength=\"8\"/>");
    RecordItemWrapper item(element.get());
    {
        LogCapture log;
        item.setData(hex("f6"), 20);
        QVERIFY2(log.messages().isEmpty(), qPrintable(log.dump()));
    }
    Logging::setDebugEnabled(true);
    LogCapture log;
    item.setData(hex("f6"), 20);
    Logging::setDebugEnabled(false);
    QCOMPARE(log.count(QtDebugMsg, "setData.*\"f6\" dur: 20$"), 1);
    QCOMPARE(log.count(QtDebugMsg, "convertIncomingData.*\"f6\" 2 offset: 0 len: 8$"), 1);
    QCOMPARE(log.count(QtDebugMsg, "^new value: 2 QVariant\\(int, -10\\)$"), 1);
}

QTEST_GUILESS_MAIN(TestRecordItemWrapper)
#include "tst_recorditemwrapper.moc"
