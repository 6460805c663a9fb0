// The parameter set file: what it holds, what it refuses and why, and the names of the sets
// kept before restores.

#include "parametersets/keptsets.h"
#include "parametersets/parameterset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ParameterSet sampleSet()
{
    ParameterSet set;
    set.sensor.hasIds = true;
    set.sensor.vendorId = 0x7FED;
    set.sensor.deviceId = 0x100401;
    set.sensor.vendorName = QString::fromUtf8("Norvane Messtechnik GmbH");
    set.sensor.productName = "SmartSensor NV-SS24";
    set.sensor.productId = "NV-SS24-M12";
    set.sensor.serialNumber = "NV24-000815";
    set.sensor.hardwareRevision = "HW 2";
    set.sensor.firmwareRevision = "FW 1.4.2";
    set.iodd = {"Norvane-SmartSensor-20261222-IODD1.1.xml", "V1.0.0", "2026-12-22", "123456"};
    set.time = QDateTime(QDate(2026, 12, 24), QTime(9, 30, 1, 250), Qt::OffsetFromUTC, 3600);
    set.language = "de";
    ParameterSetEntry filter;
    filter.index = 206;
    filter.id = "V_MeasurementFilter";
    filter.name = "Mittelungstiefe";
    filter.octets = QByteArray::fromHex("08");
    filter.shown = "8";
    ParameterSetEntry points;
    points.index = 204;
    points.id = "V_SwitchPoints";
    points.name = "Schaltpunkte";
    points.octets = QByteArray::fromHex("0003e8000bb80064");
    points.shown = QString::fromUtf8("Schaltpunkt 1: 100,0 mm; …");
    points.items = {{1, "Schaltpunkt 1", "100,0 mm"}, {2, "Schaltpunkt 2", "300,0 mm"}};
    ParameterSetEntry info;
    info.index = 211;
    info.subindex = 3;
    info.id = "V_OperatingHours";
    info.octets = QByteArray::fromHex("000004D2");
    info.readOnly = true;
    ParameterSetEntry missing;
    missing.index = 300;
    missing.id = "V_Other";
    missing.error = "0x8011 Index not available";
    set.entries = {filter, points, info, missing};
    return set;
}

QJsonObject withParameters(const QJsonArray &parameters)
{
    QJsonObject object = sampleSet().toJson();
    object.insert("parameters", parameters);
    return object;
}

} // namespace

class TestParameterSet : public QObject
{
    Q_OBJECT

private slots:
    void aSetSurvivesItsFile()
    {
        QTemporaryDir folder;
        const ParameterSet set = sampleSet();
        QString error;
        QVERIFY2(set.save(folder.filePath("set.json"), &error), qPrintable(error));
        QFile file(folder.filePath("set.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        // The names the README gives the fields.
        QCOMPARE(json.value("format").toString(), QStringLiteral("parvella-parameters/1"));
        QCOMPARE(json.value("time").toString(), QStringLiteral("2026-12-24T09:30:01.250+01:00"));
        QCOMPARE(json.value("sensor").toObject().value("deviceId").toInt(), 0x100401);
        QCOMPARE(json.value("iodd").toObject().value("stamp").toString(), QStringLiteral("123456"));
        const QJsonArray parameters = json.value("parameters").toArray();
        QCOMPARE(parameters.at(1).toObject().value("hex").toString(),
                 QStringLiteral("0003E8000BB80064"));
        QCOMPARE(parameters.at(1).toObject().value("items").toArray().size(), 2);
        QVERIFY(parameters.at(2).toObject().value("readOnly").toBool());
        QVERIFY(!parameters.at(3).toObject().contains("hex"));

        ParameterSet read;
        QVERIFY2(ParameterSet::load(folder.filePath("set.json"), &read, &error), qPrintable(error));
        QCOMPARE(read.toJson(), set.toJson());
        QCOMPARE(read.time, set.time);
        QCOMPARE(read.entries.at(1).octets, set.entries.at(1).octets);
        QVERIFY(!read.entries.at(2).isRestorable());
        QVERIFY(!read.entries.at(3).isRestorable());
        QVERIFY(read.entries.at(0).isRestorable());
        QVERIFY(read.find(211, 3) && !read.find(211, 0));
    }

    void filesThatAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        const auto json = [](const QJsonObject &object) {
            return QJsonDocument(object).toJson(QJsonDocument::Compact);
        };
        QJsonObject other = sampleSet().toJson();
        other.insert("format", "parvella-parameters/2");
        QJsonObject none = sampleSet().toJson();
        none.remove("format");
        QJsonObject noList = sampleSet().toJson();
        noList.remove("parameters");
        const QJsonObject entry{{"index", 206}, {"subindex", 0}, {"hex", "08"}};
        QJsonObject farIndex = entry;
        farIndex.insert("index", 70000);
        QJsonObject fraction = entry;
        fraction.insert("index", 20.5);
        QJsonObject farSubindex = entry;
        farSubindex.insert("subindex", 256);
        QJsonObject oddHex = entry;
        oddHex.insert("hex", "ABC");
        QJsonObject notHex = entry;
        notHex.insert("hex", "ZZ");
        QJsonObject noHex = entry;
        noHex.remove("hex");

        QTest::newRow("not JSON") << QByteArray("{\"format\": ") << "is not JSON";
        QTest::newRow("an array") << QByteArray("[]") << "holds no JSON object";
        QTest::newRow("another format")
            << json(other) << "the file has the format parvella-parameters/2";
        QTest::newRow("no format") << json(none) << "not a parameter set";
        QTest::newRow("no list") << json(noList) << "has no list of parameters";
        QTest::newRow("index too big")
            << json(withParameters({farIndex})) << "parameter 1 has no index from 0 to 65535";
        QTest::newRow("index not whole")
            << json(withParameters({fraction})) << "parameter 1 has no index";
        QTest::newRow("subindex too big")
            << json(withParameters({entry, farSubindex}))
            << "parameter 2 (index 206) has no subindex from 0 to 255";
        QTest::newRow("hex odd") << json(withParameters({oddHex})) << "no octets in hexadecimal";
        QTest::newRow("not hex") << json(withParameters({notHex})) << "no octets in hexadecimal";
        QTest::newRow("no octets, no error")
            << json(withParameters({noHex})) << "no octets in hexadecimal";
        QTest::newRow("twice") << json(withParameters({entry, entry}))
                               << "index 206, subindex 0 is in the file twice";
        QTest::newRow("not an object")
            << json(withParameters({entry, 5})) << "parameter 2 is not an object";
    }

    void filesThatAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QFile file(folder.filePath("bad.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        ParameterSet set = sampleSet();
        QString error;
        QVERIFY(!ParameterSet::load(file.fileName(), &set, &error));
        QVERIFY2(error.startsWith(file.fileName()), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A refused file leaves the set as it was.
        QCOMPARE(set.toJson(), sampleSet().toJson());
    }

    void aSetWithoutIdsSaysSo()
    {
        QJsonObject object = sampleSet().toJson();
        QJsonObject sensor = object.value("sensor").toObject();
        sensor.insert("vendorId", QJsonValue::Null);
        object.insert("sensor", sensor);
        ParameterSet set;
        QString error;
        QVERIFY(ParameterSet::fromJson(object, &set, &error));
        QVERIFY(!set.sensor.hasIds);
        QVERIFY(set.toJson().value("sensor").toObject().value("deviceId").isNull());
    }

    void keptSetsAreNamedAfterTheSensorAndTheTime()
    {
        QTemporaryDir data;
        const QString folder = KeptSets::folder(data.path());
        QCOMPARE(folder, data.filePath("parameter-sets"));
        SensorIdentityRecord sensor;
        sensor.productId = "NV-SS24/M12";
        sensor.serialNumber = QString::fromUtf8("Nr. 815 ä");
        const QDateTime time(QDate(2026, 12, 24), QTime(9, 30, 1, 250));
        const QString first = KeptSets::newFilePath(folder, sensor, time);
        QCOMPARE(QFileInfo(first).fileName(),
                 QStringLiteral("NV-SS24_M12_Nr._815__20261224-093001-250.json"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(sampleSet().save(first, nullptr));
        const QString second = KeptSets::newFilePath(folder, sensor, time);
        QCOMPARE(QFileInfo(second).fileName(),
                 QStringLiteral("NV-SS24_M12_Nr._815__20261224-093001-250-2.json"));
        QCOMPARE(KeptSets::sensorName(SensorIdentityRecord()), QStringLiteral("sensor_no-serial"));
    }
};

QTEST_GUILESS_MAIN(TestParameterSet)
#include "tst_parameterset.moc"
