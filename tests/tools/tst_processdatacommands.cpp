#include "tests/tools/toolrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString demoIodd =
    QStringLiteral(PARVELLA_SOURCE_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");
// 64-bit and Float32 input items, no output.
const QString wideIodd = QStringLiteral(PARVELLA_SOURCE_DIR "/tests/tools/data/wide.xml");
// Strings, octet strings, a Float32 and outputs of every kind, no ProcessDataRefCollection.
const QString noRefsIodd = QStringLiteral(PARVELLA_SOURCE_DIR "/tests/processdata/data/norefs.xml");

// The processData entry with this id of a decode result.
QJsonObject processData(const QJsonObject &result, const QString &id)
{
    for (const QJsonValue &entry : result.value("processData").toArray()) {
        if (entry.toObject().value("id").toString() == id) {
            return entry.toObject();
        }
    }
    return {};
}

QJsonObject decode(const QStringList &args)
{
    const ToolRun run = runTool(QStringList{"decode", demoIodd} + args);
    if (run.exitCode != 0) {
        qWarning() << run.err;
        return {};
    }
    return QJsonDocument::fromJson(run.out).object();
}

} // namespace

class TestProcessDataCommands : public QObject
{
    Q_OBJECT

private slots:
    void decodesTheSelectedLayout();
    void decodesTheSignedMeasurement();
    void nothingAppliesWithoutTheMapping();
    void encodesTheOutputFrame();
    void numbersPrintExactly();
    void stringsAndOctets();
    void logLinesOnlyWhenVerbose();
    void failures_data();
    void failures();
};

void TestProcessDataCommands::decodesTheSelectedLayout()
{
    const QJsonObject result = decode({"00 12 34 05", "--set", "V_ProcessDataMapping=1"});
    QCOMPARE(result.value("frame").toString(), QString("00 12 34 05"));
    QCOMPARE(result.value("processData").toArray().size(), 2);
    QVERIFY(!processData(result, "P_Measurement").value("applies").toBool());
    QVERIFY(!processData(result, "P_Measurement").contains("recordItems"));

    const QJsonObject smart = processData(result, "P_SmartSensor");
    QVERIFY(smart.value("applies").toBool());
    const QJsonArray items = smart.value("recordItems").toArray();
    QCOMPARE(items.size(), 4);
    const QJsonObject value = items.at(0).toObject();
    QCOMPARE(value.value("subindex").toInt(), 1);
    QCOMPARE(value.value("nameTextId").toString(), QString("TN_PD_ProcessValue"));
    QCOMPARE(value.value("type").toInt(), 1);
    QCOMPARE(value.value("raw"), QJsonValue(4660));
    QCOMPARE(value.value("value"), QJsonValue(466.0));
    QCOMPARE(value.value("unit").toString(), QString("mm"));
    QCOMPARE(value.value("digits").toInt(), 1);
    QCOMPARE(value.value("singleValue").toString(), QString());
    QCOMPARE(value.value("outOfRange").toBool(), false);
    QCOMPARE(items.at(1).toObject().value("raw"), QJsonValue(true));
    QCOMPARE(items.at(2).toObject().value("raw"), QJsonValue(false));
    QCOMPARE(items.at(3).toObject().value("raw"), QJsonValue(true));
    QCOMPARE(items.at(3).toObject().value("type").toInt(), 0);

    // No valid measurement: the single value, outside the range.
    const QJsonObject invalid =
        processData(decode({"FFFFFF05", "--set", "V_ProcessDataMapping:0=1"}), "P_SmartSensor")
            .value("recordItems")
            .toArray()
            .at(0)
            .toObject();
    QCOMPARE(invalid.value("raw"), QJsonValue(16777215));
    QCOMPARE(invalid.value("singleValue").toString(), QString("TN_SV_ProcessValue_Invalid"));
    QVERIFY(invalid.value("singleValueText").isString());
    QVERIFY(!invalid.value("singleValueText").toString().isEmpty());
    QVERIFY(value.value("singleValueText").isNull());
    QVERIFY(invalid.value("outOfRange").toBool());
}

void TestProcessDataCommands::decodesTheSignedMeasurement()
{
    const QJsonObject result =
        decode({"FF", "FF", "F6", "02", "--set", "V_ProcessDataMapping=0", "--lang", "de"});
    QCOMPARE(result.value("language").toString(), QString("de"));
    QVERIFY(!processData(result, "P_SmartSensor").value("applies").toBool());
    const QJsonArray items = processData(result, "P_Measurement").value("recordItems").toArray();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).toObject().value("raw"), QJsonValue(-10));
    QCOMPARE(items.at(0).toObject().value("value"), QJsonValue(-0.1));
    QCOMPARE(items.at(0).toObject().value("digits").toInt(), 2);
    QCOMPARE(items.at(0).toObject().value("name").toString(), QString("Abstand zur Referenz"));
    QCOMPARE(items.at(1).toObject().value("raw"), QJsonValue(2));
}

void TestProcessDataCommands::nothingAppliesWithoutTheMapping()
{
    const QJsonObject result = decode({"00123405"});
    QCOMPARE(result.value("processData").toArray().size(), 2);
    for (const QJsonValue &entry : result.value("processData").toArray()) {
        QVERIFY(!entry.toObject().value("applies").toBool());
    }
}

void TestProcessDataCommands::encodesTheOutputFrame()
{
    ToolRun run = runTool({"encode", demoIodd});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("00\n"));
    run = runTool(
        {"encode", demoIodd, "--set", "P_SmartSensor:1=true", "--set", "PDOUT_SmartSensor:3=10"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("a1\n"));
    run = runTool({"encode", demoIodd, "--set", "PDOUT_Measurement:2=1"});
    QCOMPARE(run.out, QByteArray("02\n"));
}

// Integers beyond 2^53 print as written, not through a double; a Float32 that is no number
// prints as a string, so that null keeps meaning "cannot decode"; a name without text is null.
void TestProcessDataCommands::numbersPrintExactly()
{
    const ToolRun run = runTool(
        {"decode", wideIodd, "FFFFFFFFFFFFFFFF 8000000000000000 7FC00000 7F800000 FF800000"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("\"raw\": 18446744073709551615,"));
    QVERIFY(run.out.contains("\"raw\": -9223372036854775808,"));
    const QJsonArray items = processData(QJsonDocument::fromJson(run.out).object(), "P_Wide")
                                 .value("recordItems")
                                 .toArray();
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(2).toObject().value("raw").toString(), QString("NaN"));
    QCOMPARE(items.at(3).toObject().value("raw").toString(), QString("Infinity"));
    QCOMPARE(items.at(4).toObject().value("raw").toString(), QString("-Infinity"));
    QCOMPARE(items.at(3).toObject().value("name").toString(), QString("Second"));
    QVERIFY(items.at(4).toObject().value("name").isNull());

    const ToolRun small = runTool(
        {"decode", wideIodd, "0020000000000001 FFE0000000000001 3FC00000 00000000 00000000"});
    QVERIFY(small.out.contains("\"raw\": 9007199254740993,"));  // 2^53 + 1
    QVERIFY(small.out.contains("\"raw\": -9007199254740991,")); // -(2^53 - 1)
    QVERIFY(small.out.contains("\"raw\": 1.5,"));
}

// StringT items decode to their text up to the first zero octet, OctetStringT items to their
// octets in hexadecimal; encode takes text and hexadecimal octets and pads them to the length.
void TestProcessDataCommands::stringsAndOctets()
{
    const ToolRun run =
        runTool({"decode", noRefsIodd, "ff147464 41ac0000 6162000a 7f01", "--set", "V_Layout=0"});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray items = processData(QJsonDocument::fromJson(run.out).object(), "P_Full")
                                 .value("recordItems")
                                 .toArray();
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(0).toObject().value("raw"), QJsonValue(-15436700));
    QCOMPARE(items.at(1).toObject().value("raw"), QJsonValue(21.5));
    QCOMPARE(items.at(2).toObject().value("raw"), QJsonValue("ab"));
    QCOMPARE(items.at(2).toObject().value("type").toInt(), 4);
    QCOMPARE(items.at(3).toObject().value("raw"), QJsonValue("7f"));
    QCOMPARE(items.at(3).toObject().value("type").toInt(), 5);
    QCOMPARE(items.at(4).toObject().value("raw"), QJsonValue(true));

    ToolRun encoded =
        runTool({"encode", noRefsIodd, "--set", "PDOUT_Full:1=2", "--set", "PDOUT_Full:2=-5",
                 "--set", "PDOUT_Full:3=ok", "--set", "PDOUT_Full:4=0a:FF"});
    QCOMPARE(encoded.exitCode, 0);
    QCOMPARE(encoded.out, QByteArray("02 fb 6f 6b 0a ff\n"));
    encoded = runTool({"encode", noRefsIodd, "--set", "PDOUT_Full:3=x"});
    QCOMPARE(encoded.out, QByteArray("00 00 78 00 00 00\n"));
}

void TestProcessDataCommands::logLinesOnlyWhenVerbose()
{
    const QStringList args{"decode", wideIodd, QString(56, '0')};
    ToolRun run = runTool(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    run = runTool(args + QStringList{"--verbose"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.contains("VAR:"));
    QVERIFY(!run.out.contains("VAR:"));
}

void TestProcessDataCommands::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no file") << QStringList{"decode"} << 1 << "FILE is missing";
    QTest::newRow("no frame") << QStringList{"decode", demoIodd} << 1
                              << "expects HEXFRAME (octets in hexadecimal) after FILE";
    QTest::newRow("not hexadecimal")
        << QStringList{"decode", demoIodd, "0g"} << 1 << "\"g\" is no hexadecimal digit";
    QTest::newRow("odd digits") << QStringList{"decode", demoIodd, "123"} << 1
                                << "HEXFRAME \"123\" has an odd number of digits (3)";
    QTest::newRow("only separators")
        << QStringList{"decode", demoIodd, "::"} << 1 << "holds no octets";
    QTest::newRow("unknown option")
        << QStringList{"decode", demoIodd, "00", "--sett", "x"} << 1 << "unknown option \"--sett\"";
    QTest::newRow("frame too short")
        << QStringList{"decode", demoIodd, "0012", "--set", "V_ProcessDataMapping=1"} << 2
        << "the frame has 2 octets; the input of P_SmartSensor takes 4 (32 bits)";
    QTest::newRow("frame too long")
        << QStringList{"decode", demoIodd, "0012340500", "--set", "V_ProcessDataMapping=1"} << 2
        << "the frame has 5 octets; the input of P_SmartSensor takes 4 (32 bits)";
    QTest::newRow("encode without output")
        << QStringList{"encode", wideIodd} << 2 << "no process data output";
    QTest::newRow("encode without file") << QStringList{"encode"} << 1 << "expects FILE";
    QTest::newRow("unknown variable")
        << QStringList{"decode", demoIodd, "00", "--set", "V_Nope=1"} << 1 << "V_Nope";
    QTest::newRow("not a number") << QStringList{"decode", demoIodd, "00", "--set",
                                                 "V_ProcessDataMapping=one"}
                                  << 1 << "no value";
    QTest::newRow("subindex of a simple variable")
        << QStringList{"decode", demoIodd, "00", "--set", "V_ProcessDataMapping:2=1"} << 1
        << "no subindex 2";
    QTest::newRow("bad language") << QStringList{"decode", demoIodd, "00", "--lang", "es"} << 1
                                  << "--lang takes en, de or fr, not \"es\"";
    QTest::newRow("missing file") << QStringList{"decode", "/no/such.xml", "00"} << 2
                                  << "no readable file";
    QTest::newRow("encode value too large")
        << QStringList{"encode", demoIodd, "--set", "P_SmartSensor:3=16"} << 1 << "4 bits";
    QTest::newRow("encode unknown output")
        << QStringList{"encode", demoIodd, "--set", "PDIN_SmartSensor:1=1"} << 1
        << "no process data output";
    QTest::newRow("encode two outputs")
        << QStringList{"encode", demoIodd,           "--set", "P_SmartSensor:1=1",
                       "--set",  "P_Measurement:1=1"}
        << 1 << "one process data";
    QTest::newRow("encode string too long")
        << QStringList{"encode", noRefsIodd, "--set", "PDOUT_Full:3=abc"} << 1 << "2 octets";
    QTest::newRow("encode octets not hexadecimal")
        << QStringList{"encode", noRefsIodd, "--set", "PDOUT_Full:4=0g"} << 1 << "2 octets";
    QTest::newRow("encode outside the range")
        << QStringList{"encode", noRefsIodd, "--set", "PDOUT_Full:2=51"} << 1
        << "outside the values the IODD allows for PDOUT_Full:2";
    QTest::newRow("encode no single value")
        << QStringList{"encode", noRefsIodd, "--set", "PDOUT_Full:1=3"} << 1
        << "outside the values";
    QTest::newRow("encode without subindex")
        << QStringList{"encode", demoIodd, "--set", "P_SmartSensor=1"} << 1 << "SUBINDEX";
    QTest::newRow("encode missing file")
        << QStringList{"encode", "/no/such.xml"} << 2 << "no readable file";
}

void TestProcessDataCommands::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);

    const ToolRun run = runTool(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
}

QTEST_GUILESS_MAIN(TestProcessDataCommands)
#include "tst_processdatacommands.moc"
