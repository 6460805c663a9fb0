// The REST interface against simulated sensors: every answer checked against its shape, the
// errors with their statuses, writes read back, two adapters at once, clients polling while
// another writes, clients that misbehave, a sensor lost and found again.

#include "gateway/httpserver.h"
#include "gateway/restapi.h"
#include "gateway/sensorfleet.h"

#include "httpclient.h"
#include "shapes.h"
#include "tests/devices/simulatedport.h"

#include "communication/communicationmetatypes.h"
#include "devices/iolinkserialdevice.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

const QString demoIodd =
    QStringLiteral(PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");
const QByteArray demoAlias = "NV_SS24_M12_NV24_000815";

// A sensor behind a simulated adapter, taken into a fleet with its IODD.
GatewaySensor *addSensor(SensorFleet &fleet, SimulatedPort &port, const QString &iodd)
{
    auto device =
        std::make_unique<IOLinkSerialDevice>(SerialPortDescription::fromDevicePath(port.path));
    device->setIoddPath(iodd);
    return fleet.add(std::move(device));
}

bool waitOnline(const QList<GatewaySensor *> &sensors, int timeoutMs = 60000)
{
    return QTest::qWaitFor(
        [&] {
            for (GatewaySensor *sensor : sensors) {
                if (!sensor->isInputValid()) {
                    return false;
                }
            }
            return true;
        },
        timeoutMs);
}

// One gateway: an API on a fleet and a server in front of it.
struct Gateway
{
    Gateway(SensorFleet *fleet, RestApi::Options options, HttpServerLimits limits = {})
        : api(fleet, options)
        , server(api.serverHandler(), limits, RestApi::serverAnswers())
    {
        QString error;
        if (!server.listen(QHostAddress::LocalHost, 0, &error)) {
            qWarning() << "no server:" << error;
        }
    }
    ~Gateway() { server.stop(); }

    HttpReply get(const QByteArray &path, const QByteArray &headers = QByteArray())
    {
        const quint16 port = server.port();
        return onClientThread([=] { return fetch(port, "GET", path, QByteArray(), headers); });
    }
    HttpReply post(const QByteArray &path, const QByteArray &body)
    {
        const quint16 port = server.port();
        return onClientThread([=] { return fetch(port, "POST", path, body); });
    }

    RestApi api;
    HttpServer server;
};

QStringList problemsOf(const HttpReply &reply, const QString &shape)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError) {
        return {"not JSON: " + QString::fromUtf8(reply.body.left(200))};
    }
    const QJsonValue value =
        document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return checkShape(value, *Shapes::named(shape), shape);
}

QByteArray device(const QByteArray &rest)
{
    return "/iolink/v1/devices/" + demoAlias + '/' + rest;
}

} // namespace

class TestRestApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answersHaveTheirShapes_data();
    void answersHaveTheirShapes();
    void parameterInBothFormats();
    void writesAreReadBack_data();
    void writesAreReadBack();
    void processDataOutputIsSet();
    void blockParameterizationWritesAndReads();
    void eventsAreKept();
    void errorsHaveTheirStatus_data();
    void errorsHaveTheirStatus();
    void tokenIsRequired_data();
    void tokenIsRequired();
    void writesNeedPermission();
    void twoAdaptersAnswerEach();
    void corpusSensorsAnswerInShape_data();
    void corpusSensorsAnswerInShape();
    void pollersAndWriterShareTheSensor();
    void slowClientsStallNoOne();
    void clientsThatLeaveEarlyHarmNothing();
    void unansweredRequestsEndInTime();
    void lostSensorIsConnectedAgain();

private:
    std::unique_ptr<SimulatedPort> m_port;
    std::unique_ptr<SensorFleet> m_fleet;
    std::unique_ptr<Gateway> m_gateway;
};

void TestRestApi::initTestCase()
{
    registerCommunicationMetaTypes();
    if (!QFile::exists(demoIodd)) {
        QSKIP("the demo IODD is not built");
    }
    m_port = std::make_unique<SimulatedPort>(demoSensorOptions());
    QVERIFY(m_port->isStarted());
    m_fleet = std::make_unique<SensorFleet>();
    GatewaySensor *sensor = addSensor(*m_fleet, *m_port, demoIodd);
    QCOMPARE(sensor->alias(), QString::fromLatin1(demoAlias));
    m_fleet->keepConnected();
    QVERIFY2(waitOnline({sensor}), qPrintable("state " + sensor->state()));
    RestApi::Options options;
    options.allowWrites = true;
    m_gateway = std::make_unique<Gateway>(m_fleet.get(), options);
    QVERIFY(m_gateway->server.port() > 0);
}

void TestRestApi::cleanupTestCase()
{
    m_gateway.reset();
    if (m_fleet) {
        m_fleet->shutDown(15000);
    }
    m_fleet.reset();
    m_port.reset();
}

void TestRestApi::answersHaveTheirShapes_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("shape");
    const auto row = [](const QByteArray &path, const char *shape) {
        QTest::newRow(path.constData()) << path << QString::fromLatin1(shape);
    };
    row("/iolink/v1/gateway/identification", "gatewayIdentification");
    row("/iolink/v1/gateway/capabilities", "gatewayCapabilities");
    row("/iolink/v1/gateway/events", "events");
    row("/iolink/v1/masters", "masters");
    row("/iolink/v1/masters/1/identification", "masterIdentification");
    row("/iolink/v1/masters/1/capabilities", "masterCapabilities");
    row("/iolink/v1/masters/1/ports", "ports");
    row("/iolink/v1/masters/1/ports/1/status", "portStatus");
    row("/iolink/v1/masters/1/ports/1/capabilities", "portCapabilities");
    row("/iolink/v1/devices", "devices");
    row(device("identification"), "deviceIdentification");
    row("/iolink/v1/devices/master1port1/identification", "deviceIdentification");
    row(device("capabilities"), "deviceCapabilities");
    row(device("processdata/value"), "processData");
    row(device("processdata/value?format=iodd"), "processData");
    row(device("processdata/getdata/value"), "processDataValue");
    row(device("processdata/getdata/value?format=iodd"), "processDataValue");
    row(device("processdata/setdata/value?format=byteArray"), "processDataValue");
    row(device("processdata/setdata/value?format=iodd"), "processDataValue");
    row(device("parameters"), "parameters");
    row(device("parameters/18/value"), "parameterValue");
    row(device("parameters/Product_Name/value?format=iodd"), "parameterValue");
    row(device("parameters/Zero_point_offset/value?format=iodd"), "parameterValue");
    row(device("parameters/Switch_points/value?format=iodd"), "parameterValue");
    row(device("parameters/Calibration/value?format=iodd"), "parameterValue");
    row(device("parameters/Calibration/subindices"), "subindices");
    row(device("parameters/208/subindices/1/value"), "parameterValue");
    row(device("parameters/208/subindices/Calibration_gain/value?format=iodd"), "parameterValue");
    row(device("events"), "deviceEvents");
}

void TestRestApi::answersHaveTheirShapes()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, shape);
    const HttpReply reply = m_gateway->get(path);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.headers.contains("Content-Type: application/json"));
    const QStringList problems = problemsOf(reply, shape);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void TestRestApi::parameterInBothFormats()
{
    // The product name as the sensor sends it, and as text; a record as octets and by items.
    const HttpReply bytes = m_gateway->get(device("parameters/18/value"));
    QCOMPARE(bytes.json()["value"].toArray().size(), int(strlen("SmartSensor NV-SS24")));
    QCOMPARE(bytes.json()["value"].toArray().first().toInt(), int('S'));
    QCOMPARE(m_gateway->get(device("parameters/18/value?format=iodd")).json()["value"].toString(),
             QStringLiteral("SmartSensor NV-SS24"));
    const QJsonObject points =
        m_gateway->get(device("parameters/204/value?format=iodd")).json()["value"].toObject();
    QCOMPARE(points.keys(), (QStringList{"Hysteresis", "Switch_point_1", "Switch_point_2"}));
    QCOMPARE(points["Switch_point_1"].toObject()["value"].toDouble(), 100.0);
    QCOMPARE(points["Switch_point_1"].toObject()["unit"].toString(), QStringLiteral("mm"));
    const QJsonArray raw = m_gateway->get(device("parameters/204/value")).json()["value"].toArray();
    QCOMPARE(raw.size(), 8);
    // 0x0003E8 is switch point 1 in 0.1 mm: the IODD form shows it scaled.
    QCOMPARE(raw.at(0).toInt() * 65536 + raw.at(1).toInt() * 256 + raw.at(2).toInt(), 1000);
    // By name with its index, as the naming rules always allow.
    QCOMPARE(m_gateway->get(device("parameters/Product_Name_18/value?format=iodd"))
                 .json()["value"]
                 .toString(),
             QStringLiteral("SmartSensor NV-SS24"));
}

void TestRestApi::writesAreReadBack_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("readPath");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("iodd number") << device("parameters/Averaging_depth/value")
                                 << QByteArray("{\"value\": 16}") << device("parameters/206/value")
                                 << QByteArray("{\"value\":[16]}");
    QTest::newRow("octets") << device("parameters/206/value") << QByteArray("{\"value\": [32]}")
                            << device("parameters/206/value?format=iodd")
                            << QByteArray("{\"value\":32}");
    QTest::newRow("scaled") << device("parameters/Zero_point_offset/value")
                            << QByteArray("{\"value\": -12.5}") << device("parameters/210/value")
                            << QByteArray("{\"value\":[255,131]}");
    QTest::newRow("text") << device("parameters/24/value") << QByteArray("{\"value\": \"Line 3\"}")
                          << device("parameters/24/value?format=iodd")
                          << QByteArray("{\"value\":\"Line 3\"}");
    QTest::newRow("item by subindex")
        << device("parameters/208/subindices/2/value") << QByteArray("{\"value\": [63,0,0,0]}")
        << device("parameters/208/subindices/Calibration_offset/value")
        << QByteArray("{\"value\":[63,0,0,0]}");
}

void TestRestApi::writesAreReadBack()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, readPath);
    QFETCH(QByteArray, expected);
    const HttpReply written = m_gateway->post(path, body);
    QVERIFY2(written.status == 204, written.body.constData());
    QVERIFY(written.body.isEmpty());
    const HttpReply read = m_gateway->get(readPath);
    QCOMPARE(read.status, 200);
    QCOMPARE(read.json(), QJsonDocument::fromJson(expected));
}

void TestRestApi::processDataOutputIsSet()
{
    // The output record: emitter off (bit 0), hold (bit 1), teach step; the device writes the
    // frame with its next cycle.
    HttpReply reply = m_gateway->post(
        device("processdata/setdata/value"),
        "{\"iolink\": {\"valid\": true, \"value\": {\"Emitter_off\": {\"value\": true}}}}");
    QVERIFY2(reply.status == 204, reply.body.constData());
    const QJsonObject out =
        m_gateway->get(device("processdata/setdata/value?format=iodd")).json()["iolink"].toObject();
    QCOMPARE(out["value"].toObject()["Emitter_off"].toObject()["value"].toBool(), true);
    const QJsonArray frame =
        m_gateway->get(device("processdata/setdata/value")).json()["iolink"]["value"].toArray();
    QCOMPARE(frame.size(), 1);
    QVERIFY(frame.at(0).toInt() != 0);
    reply = m_gateway->post(device("processdata/value"),
                            "{\"iolink\": {\"valid\": true, \"value\": [0]}}");
    QCOMPARE(reply.status, 204);
    QCOMPARE(m_gateway->get(device("processdata/setdata/value")).json()["iolink"]["value"],
             QJsonValue(QJsonArray{0}));
    // A frame of the wrong length, a value beyond its item.
    QCOMPARE(
        m_gateway
            ->post(device("processdata/value"), "{\"iolink\":{\"valid\":true,\"value\":[0,0]}}")
            .status,
        400);
    QCOMPARE(m_gateway
                 ->post(device("processdata/value"), "{\"iolink\":{\"valid\":true,\"value\":{"
                                                     "\"External_teach_step\":{\"value\":99999}}}}")
                 .json()["code"]
                 .toInt(),
             205);
}

void TestRestApi::blockParameterizationWritesAndReads()
{
    HttpReply reply = m_gateway->post(device("blockparameterization"),
                                      R"({"direction": "WRITE", "parameters": [
              {"identifier": {"index": 206}, "content": {"value": [4]}},
              {"identifier": {"parameterName": "Zero_point_offset"}, "content": {"value": 1.5}},
              {"identifier": {"index": 206}, "content": {"value": [0]}}]})");
    QCOMPARE(reply.status, 200);
    QVERIFY2(problemsOf(reply, "blockAnswer").isEmpty(), reply.body.constData());
    const QJsonArray written = reply.json().array();
    QCOMPARE(written.size(), 3);
    QCOMPARE(written.at(0)["result"]["parameterExchangeResult"].toString(),
             QStringLiteral("WRITE_SUCCESS"));
    QCOMPARE(written.at(1)["result"]["parameterExchangeResult"].toString(),
             QStringLiteral("WRITE_SUCCESS"));
    // Averaging depth 0 is out of the sensor's range: its ISDU error comes with the item.
    QCOMPARE(written.at(2)["result"]["parameterExchangeResult"].toString(),
             QStringLiteral("ERROR"));
    QCOMPARE(written.at(2)["result"]["iolinkError"]["code"].toInt(), 0x8030);

    reply = m_gateway->post(device("blockparameterization?format=iodd"),
                            R"({"direction": "READ", "parameters": [
                                  {"identifier": {"index": 206}},
                                  {"identifier": {"parameterName": "Calibration",
                                                  "subParameterName": "Calibration_gain"}}]})");
    QCOMPARE(reply.status, 200);
    QVERIFY2(problemsOf(reply, "blockAnswer").isEmpty(), reply.body.constData());
    QCOMPARE(reply.json().array().at(0)["result"]["content"]["value"].toInt(), 4);
    QCOMPARE(reply.json().array().at(1)["result"]["content"]["value"].toDouble(), 1.0);
}

void TestRestApi::eventsAreKept()
{
    const int before = m_gateway->get("/iolink/v1/gateway/events").json().array().size();
    // A sensor event (appears, 0x8C10) and a port event of the adapter (0x1804, appears).
    m_port->sim().injectEvent(0xE4, 0x8C10);
    m_port->sim().injectEvent(0xF4, 0x1804);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_gateway->get("/iolink/v1/gateway/events").json().array().size() >= before + 2;
        },
        10000));
    const HttpReply deviceEvents = m_gateway->get(device("events?bottom=1"));
    QVERIFY2(problemsOf(deviceEvents, "deviceEvents").isEmpty(), deviceEvents.body.constData());
    const QJsonObject last = deviceEvents.json().array().last().toObject();
    QCOMPARE(last["message"]["code"].toInt(), 0x8C10);
    QCOMPARE(last["message"]["mode"].toString(), QStringLiteral("APPEARS"));
    QCOMPARE(last["origin"]["deviceAlias"].toString(), QString::fromLatin1(demoAlias));
    const QJsonArray ports =
        m_gateway->get("/iolink/v1/gateway/events?origin=PORTS&bottom=1").json().array();
    QCOMPARE(ports.size(), 1);
    QCOMPARE(ports.at(0)["message"]["code"].toInt(), 0x1804);
    QCOMPARE(ports.at(0)["severity"].toString(), QStringLiteral("ERROR"));
    QVERIFY(!ports.at(0)["origin"].toObject().contains("deviceAlias"));
    QCOMPARE(m_gateway->get("/iolink/v1/gateway/events?origin=DEVICES&top=1").json().array().size(),
             1);

    // A code of the port event table that the IODD names as its own (a notification, single
    // shot): the sensor's, with the IODD's text and type, as the program's views show it.
    m_port->sim().injectEvent(0x54, 0x1801);
    QJsonObject own;
    QVERIFY(QTest::qWaitFor(
        [&] {
            own = m_gateway->get(device("events?bottom=1")).json().array().last().toObject();
            return own.value("message").toObject().value("code").toInt() == 0x1801;
        },
        10000));
    const QJsonObject event = own;
    QCOMPARE(event["message"]["text"].toString(), QStringLiteral("Teach-in successful"));
    QCOMPARE(event["severity"].toString(), QStringLiteral("NOTICE"));
    QCOMPARE(event["origin"]["deviceAlias"].toString(), QString::fromLatin1(demoAlias));
}

void TestRestApi::errorsHaveTheirStatus_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    const auto row = [](const char *name, const char *method, const QByteArray &path,
                        const QByteArray &body, int status, int code) {
        QTest::newRow(name) << QByteArray(method) << path << body << status << code;
    };
    row("outside the base", "GET", "/index.html", {}, 404, 301);
    row("the base's parent", "GET", "/iolink/v1/../etc/passwd", {}, 404, 301);
    row("unknown endpoint", "GET", "/iolink/v1/nothing", {}, 404, 301);
    row("method of another endpoint", "DELETE", "/iolink/v1/devices", {}, 405, 103);
    row("unknown alias", "GET", "/iolink/v1/devices/nobody/identification", {}, 404, 304);
    row("unknown master", "GET", "/iolink/v1/masters/9/ports", {}, 404, 302);
    row("master not a number", "GET", "/iolink/v1/masters/one/ports", {}, 404, 302);
    row("unknown port", "GET", "/iolink/v1/masters/1/ports/2/status", {}, 404, 303);
    row("unknown index", "GET", device("parameters/9999/value"), {}, 404, 309);
    row("unknown name", "GET", device("parameters/No_such_thing/value"), {}, 404, 309);
    row("unknown subindex", "GET", device("parameters/208/subindices/7/value"), {}, 404, 309);
    row("subindex of a simple parameter", "GET", device("parameters/206/subindices/1/value"), {},
        404, 309);
    row("unknown format", "GET", device("processdata/value?format=xml"), {}, 400, 306);
    row("unknown query", "GET", "/iolink/v1/devices?verbose=1", {}, 400, 305);
    row("query twice", "GET", device("parameters/18/value?format=iodd&format=iodd"), {}, 400, 306);
    row("top and bottom", "GET", device("events?top=1&bottom=1"), {}, 400, 306);
    row("no body", "POST", device("parameters/206/value"), {}, 400, 208);
    row("not JSON", "POST", device("parameters/206/value"), "{value: 3", 400, 201);
    row("not an object", "POST", device("parameters/206/value"), "[3]", 400, 203);
    row("no value", "POST", device("parameters/206/value"), "{\"unit\": \"ms\"}", 400, 202);
    row("wrong type", "POST", device("parameters/206/value"), "{\"value\": \"eight\"}", 400, 203);
    row("beyond the datatype", "POST", device("parameters/206/value"), "{\"value\": 300}", 400,
        205);
    row("not a whole number", "POST", device("parameters/206/value"), "{\"value\": 2.5}", 400, 202);
    row("octet beyond 255", "POST", device("parameters/206/value"), "{\"value\": [256]}", 400, 205);
    row("too many octets", "POST", device("parameters/206/value"), "{\"value\": [1, 2]}", 400, 206);
    row("text too long", "POST", device("parameters/24/value"),
        "{\"value\": \"" + QByteArray(40, 'x') + "\"}", 400, 206);
    row("read-only parameter", "POST", device("parameters/21/value"), "{\"value\": \"X\"}", 404,
        310);
    row("sensor refuses the value", "POST", device("parameters/206/value"), "{\"value\": 0}", 500,
        311);
    row("sensor has no such subindex", "GET", device("parameters/204/subindices/1/value"), {}, 500,
        311);
    row("block direction unknown", "POST", device("blockparameterization"),
        "{\"direction\": \"BOTH\", \"parameters\": []}", 400, 204);
    row("block with unknown parameter", "POST", device("blockparameterization"),
        "{\"direction\": \"READ\", \"parameters\": [{\"identifier\": {\"index\": 4321}}]}", 404,
        309);
    row("gateway configuration", "GET", "/iolink/v1/gateway/configuration", {}, 501, 103);
    row("port configuration", "POST", "/iolink/v1/masters/1/ports/1/configuration", "{}", 501, 103);
    row("data storage", "GET", "/iolink/v1/masters/1/ports/1/datastorage", {}, 501, 103);
    row("MQTT", "GET", "/iolink/v1/mqtt/topics", {}, 501, 106);
    row("IODD store", "GET", "/iolink/v1/iodds", {}, 501, 105);
    row("body too large", "POST", device("parameters/24/value"),
        "{\"value\": \"" + QByteArray(70 * 1024, 'x') + "\"}", 413, 206);
}

void TestRestApi::errorsHaveTheirStatus()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, code);
    const quint16 port = m_gateway->server.port();
    const HttpReply reply = onClientThread([=] { return fetch(port, method, path, body); });
    QCOMPARE(reply.status, status);
    const QStringList problems = problemsOf(reply, "errorObject");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QCOMPARE(reply.json()["code"].toInt(), code);
    if (code == 311) {
        QVERIFY(reply.json()["iolinkError"]["code"].toInt() >= 0x8000);
        QVERIFY(!reply.json()["iolinkError"]["message"].toString().startsWith("ISDU error"));
    }
}

void TestRestApi::tokenIsRequired_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<int>("status");
    QTest::newRow("none") << QByteArray() << 401;
    QTest::newRow("wrong") << QByteArray("Authorization: Bearer s3cret-not\r\n") << 401;
    QTest::newRow("shorter") << QByteArray("Authorization: Bearer s3cre\r\n") << 401;
    QTest::newRow("basic") << QByteArray("Authorization: Basic czNjcmV0\r\n") << 401;
    QTest::newRow("right") << QByteArray("Authorization: Bearer s3cret\r\n") << 200;
}

void TestRestApi::tokenIsRequired()
{
    QFETCH(QByteArray, headers);
    QFETCH(int, status);
    RestApi::Options options;
    options.token = "s3cret";
    Gateway guarded(m_fleet.get(), options);
    const HttpReply reply = guarded.get("/iolink/v1/devices", headers);
    QCOMPARE(reply.status, status);
    if (status == 401) {
        QCOMPARE(reply.json()["code"].toInt(), 151);
        QVERIFY(reply.headers.contains("WWW-Authenticate: Bearer"));
        // Not even whether a path exists is told.
        QCOMPARE(guarded.get("/iolink/v1/nothing", headers).status, 401);
    }
}

void TestRestApi::writesNeedPermission()
{
    Gateway readOnly(m_fleet.get(), RestApi::Options());
    const QByteArray before = readOnly.get(device("parameters/206/value")).body;
    for (const QByteArray &path :
         {device("parameters/206/value"), device("parameters/208/subindices/1/value"),
          device("processdata/setdata/value"), device("processdata/value")}) {
        const HttpReply reply = readOnly.post(path, "{\"value\": [9]}");
        QCOMPARE(reply.status, 403);
        QCOMPARE(reply.json()["code"].toInt(), 150);
    }
    QCOMPARE(readOnly
                 .post(device("blockparameterization"),
                       "{\"direction\":\"WRITE\",\"parameters\":[{\"identifier\":{\"index\":206},"
                       "\"content\":{\"value\":[9]}}]}")
                 .status,
             403);
    QCOMPARE(readOnly.get(device("parameters/206/value")).body, before);
    // Reading a block changes nothing and is allowed.
    QCOMPARE(readOnly
                 .post(device("blockparameterization"),
                       "{\"direction\":\"READ\",\"parameters\":[{\"identifier\":{\"index\":206}}]}")
                 .status,
             200);
}

void TestRestApi::twoAdaptersAnswerEach()
{
    mavrosim::Options options = demoSensorOptions();
    setSensorString(options, 21, "NV24-000816");
    SimulatedPort second(options);
    QVERIFY(second.isStarted());
    SensorFleet fleet;
    GatewaySensor *first = addSensor(fleet, *m_port, demoIodd);
    // The first adapter is the fixture's: only the second is connected here.
    GatewaySensor *other = addSensor(fleet, second, demoIodd);
    other->keepConnected();
    QVERIFY(waitOnline({other}));
    Gateway gateway(&fleet, RestApi::Options());
    const QJsonArray masters = gateway.get("/iolink/v1/masters").json().array();
    QCOMPARE(masters.size(), 2);
    const QJsonArray devices = gateway.get("/iolink/v1/devices").json().array();
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices.at(0)["deviceAlias"].toString(), first->alias());
    QCOMPARE(devices.at(1)["deviceAlias"].toString(), QStringLiteral("NV_SS24_M12_NV24_000816"));
    QCOMPARE(devices.at(1)["masterNumber"].toInt(), 2);
    QCOMPARE(gateway.get("/iolink/v1/devices/NV_SS24_M12_NV24_000816/identification")
                 .json()["serialNumber"]
                 .toString(),
             QStringLiteral("NV24-000816"));
    QCOMPARE(gateway.get("/iolink/v1/devices/master2port1/parameters/21/value?format=iodd")
                 .json()["value"]
                 .toString(),
             QStringLiteral("NV24-000816"));
    QCOMPARE(gateway.get("/iolink/v1/masters/2/ports/1/status").json()["statusInfo"].toString(),
             QStringLiteral("DEVICE_ONLINE"));
    // The first of this fleet is not connected (the fixture's fleet holds its adapter).
    QCOMPARE(gateway.get("/iolink/v1/masters/1/ports/1/status").json()["statusInfo"].toString(),
             QStringLiteral("COMMUNICATION_LOST"));
    QCOMPARE(gateway.get("/iolink/v1/devices/master1port1/processdata/value").status, 404);
    fleet.shutDown(15000);
}

void TestRestApi::corpusSensorsAnswerInShape_data()
{
    QTest::addColumn<QString>("iodd");
    const QString corpus = QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");
    for (const char *file : {"ifm/ifm-000174-20150804-IODD1.1.xml",
                             "balluff/Balluff-BCS_R08RRE-PIM80C-20150206-IODD1.1.xml",
                             "keyence/KEYENCE-MP-F10-20230410-IODD1.1.xml"}) {
        QTest::newRow(file) << corpus + '/' + file;
    }
}

void TestRestApi::corpusSensorsAnswerInShape()
{
    QFETCH(QString, iodd);
    if (!QFileInfo::exists(QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus"))) {
        QSKIP("the IODD corpus (PARVELLA_SHARED_DIR) is missing");
    }
    if (!QFileInfo::exists(iodd)) {
        QSKIP("this IODD is not in the corpus");
    }
    QTemporaryDir folder;
    const QString sensorFile = folder.filePath("sensor.txt");
    QProcess tool;
    tool.start(QStringLiteral(PARVELLA_IODD_PATH), {"sensorfile", iodd, "--out", sensorFile});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    mavrosim::Options options = quickOptions();
    std::string error;
    QVERIFY2(mavrosim::loadSensorFile(sensorFile.toStdString(), options.sensor, error),
             error.c_str());
    SimulatedPort port(options);
    QVERIFY(port.isStarted());
    SensorFleet fleet;
    GatewaySensor *sensor = addSensor(fleet, port, iodd);
    fleet.keepConnected();
    QVERIFY(QTest::qWaitFor([&] { return sensor->isOnline(); }, 60000));
    Gateway gateway(&fleet, RestApi::Options());
    const QByteArray base = "/iolink/v1/devices/" + sensor->alias().toUtf8() + '/';
    for (const auto &[path, shape] : std::vector<std::pair<QByteArray, QString>>{
             {"identification", "deviceIdentification"},
             {"capabilities", "deviceCapabilities"},
             {"processdata/value", "processData"},
             {"processdata/value?format=iodd", "processData"},
             {"parameters", "parameters"}}) {
        const HttpReply reply = gateway.get(base + path);
        QVERIFY2(reply.status == 200, (path + ": " + reply.body).constData());
        const QStringList problems = problemsOf(reply, shape);
        QVERIFY2(problems.isEmpty(), qPrintable(path + ": " + problems.join('\n')));
    }
    // Every parameter the sensor can read, in both forms.
    int read = 0;
    for (const QJsonValue &parameter : gateway.get(base + "parameters").json().array()) {
        const QByteArray index = QByteArray::number(parameter["index"].toInt());
        for (const QByteArray &format : {QByteArray("byteArray"), QByteArray("iodd")}) {
            const HttpReply reply =
                gateway.get(base + "parameters/" + index + "/value?format=" + format);
            if (reply.status == 200) {
                ++read;
                const QStringList problems = problemsOf(reply, "parameterValue");
                QVERIFY2(problems.isEmpty(),
                         qPrintable(index + ": " + problems.join('\n') + reply.body.left(300)));
            } else {
                // Write-only parameters and those the sensor does not serve.
                QVERIFY2(reply.status == 404 || reply.status == 500, reply.body.constData());
                QVERIFY2(problemsOf(reply, "errorObject").isEmpty(), reply.body.constData());
            }
        }
    }
    QVERIFY(read > 10);
    fleet.shutDown(15000);
}

void TestRestApi::pollersAndWriterShareTheSensor()
{
    const quint16 port = m_gateway->server.port();
    std::atomic<int> polls{0};
    std::atomic<int> badPolls{0};
    std::atomic<bool> writing{true};
    // Four clients poll the process data as fast as they get answers, while one writes.
    auto poll = [&] {
        while (writing) {
            const HttpReply reply = fetch(port, "GET", device("processdata/value?format=iodd"));
            const QStringList problems = problemsOf(reply, "processData");
            if (reply.status != 200 || !problems.isEmpty() ||
                !reply.json()["getData"]["iolink"]["valid"].toBool()) {
                ++badPolls;
            }
            ++polls;
        }
    };
    std::vector<std::thread> pollers;
    for (int i = 0; i < 4; ++i) {
        pollers.emplace_back(poll);
    }
    const QList<int> written = onClientThread(
        [&] {
            QList<int> answers;
            for (int value = 1; value <= 20; ++value) {
                const HttpReply write = fetch(port, "POST", device("parameters/206/value"),
                                              "{\"value\": " + QByteArray::number(value) + "}");
                const HttpReply read =
                    fetch(port, "GET", device("parameters/206/value?format=iodd"));
                answers << (write.status == 204 ? read.json()["value"].toInt() : -write.status);
            }
            writing = false;
            return answers;
        },
        120000);
    for (std::thread &poller : pollers) {
        onClientThread([&] {
            poller.join();
            return 0;
        });
    }
    QList<int> expected;
    for (int value = 1; value <= 20; ++value) {
        expected << value;
    }
    QCOMPARE(written, expected);
    QVERIFY(polls > 40);
    QCOMPARE(badPolls.load(), 0);
}

void TestRestApi::slowClientsStallNoOne()
{
    const quint16 port = m_gateway->server.port();
    // Ten clients send half a request and then nothing; one dribbles a header byte by byte.
    std::vector<int> idle;
    for (int i = 0; i < 10; ++i) {
        const int socket = connectTo(port);
        QVERIFY(socket >= 0);
        QVERIFY(sendAll(socket, "GET /iolink/v1/devices HTTP/1.1\r\nHost: x\r\n"));
        idle.push_back(socket);
    }
    const int dribbler = connectTo(port);
    std::atomic<bool> dribbling{true};
    std::thread slow([&] {
        const QByteArray request =
            "GET /iolink/v1/masters HTTP/1.1\r\nHost: x\r\nX-Slow: " + QByteArray(200, 'y');
        for (int i = 0; dribbling && i < request.size(); ++i) {
            sendAll(dribbler, request.mid(i, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Meanwhile others are answered, one after the other.
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(m_gateway->get(device("processdata/value")).status, 200);
    }
    QVERIFY2(dribbling, "the slow client finished before the others were answered");
    dribbling = false;
    onClientThread([&] {
        slow.join();
        return 0;
    });
    // A request line of 40 KiB and a header block beyond the connection's memory are refused
    // by the server itself.
    QCOMPARE(m_gateway->get("/iolink/v1/" + QByteArray(40 * 1024, 'a')).status, 414);
    QCOMPARE(m_gateway->get("/iolink/v1/devices", "X-Big: " + QByteArray(40 * 1024, 'b') + "\r\n")
                 .status,
             431);
    // Garbage instead of a request line.
    const HttpReply garbage = onClientThread([port] {
        const int socket = connectTo(port);
        sendAll(socket, QByteArrayLiteral("\x01\x02\x03 nonsense\r\n\r\n"));
        const HttpReply reply = readReply(socket);
        ::close(socket);
        return reply;
    });
    QCOMPARE(garbage.status, 400);
    for (int socket : idle) {
        ::close(socket);
    }
    ::close(dribbler);
    QCOMPARE(m_gateway->get("/iolink/v1/devices").status, 200);
}

void TestRestApi::clientsThatLeaveEarlyHarmNothing()
{
    const quint16 port = m_gateway->server.port();
    // Requests that need the sensor, each client gone before its answer; and a body cut short.
    onClientThread([port] {
        for (int i = 0; i < 10; ++i) {
            const int socket = connectTo(port);
            sendAll(socket,
                    "GET " + device("parameters/204/value") + " HTTP/1.1\r\nHost: x\r\n\r\n");
            ::close(socket);
        }
        const int socket = connectTo(port);
        sendAll(socket, "POST " + device("parameters/206/value") +
                            " HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\n{\"value\"");
        ::close(socket);
        return 0;
    });
    QTest::qWait(500);
    const HttpReply reply = m_gateway->get(device("parameters/204/value?format=iodd"));
    QCOMPARE(reply.status, 200);
    QVERIFY(problemsOf(reply, "parameterValue").isEmpty());
}

void TestRestApi::unansweredRequestsEndInTime()
{
    // A server whose handler never answers: each request gets the time-out answer at its
    // deadline, and those still waiting when the server stops get the stop's answer.
    HttpServerLimits limits;
    limits.answerTimeout = std::chrono::milliseconds(300);
    std::atomic<int> seen{0};
    auto server = std::make_unique<HttpServer>(
        [&](const HttpRequest &, std::shared_ptr<HttpExchange>) { ++seen; }, limits,
        RestApi::serverAnswers());
    QString error;
    QVERIFY2(server->listen(QHostAddress::LocalHost, 0, &error), qPrintable(error));
    const quint16 port = server->port();
    const HttpReply late = onClientThread([port] { return fetch(port, "GET", "/iolink/v1/x"); });
    QCOMPARE(late.status, 500);
    QCOMPARE(late.json()["code"].toInt(), 102);

    limits.answerTimeout = std::chrono::minutes(10);
    server = std::make_unique<HttpServer>(
        [&](const HttpRequest &, std::shared_ptr<HttpExchange>) { ++seen; }, limits,
        RestApi::serverAnswers());
    QVERIFY2(server->listen(QHostAddress::LocalHost, 0, &error), qPrintable(error));
    const quint16 waitingPort = server->port();
    auto waiting = std::async(std::launch::async,
                              [waitingPort] { return fetch(waitingPort, "GET", "/iolink/v1/x"); });
    QVERIFY(QTest::qWaitFor([&] { return seen == 2; }, 10000));
    server->stop();
    const HttpReply stopped = waiting.get();
    QCOMPARE(stopped.status, 500);
    QCOMPARE(stopped.json()["code"].toInt(), 101);
}

void TestRestApi::lostSensorIsConnectedAgain()
{
    GatewaySensor *sensor = m_fleet->sensors().first();
    // The adapter falls silent during a parameter read: the read holds the device's worker up,
    // the sensor is given up and the gateway keeps trying while the worker is still held.
    m_port->setFaults([](mavrosim::Faults &faults) { faults.silent = mavrosim::Faults::always; });
    const HttpReply held = m_gateway->get(device("parameters/Zero_point_offset/value"));
    QCOMPARE(held.status, 500);
    QVERIFY(QTest::qWaitFor([&] { return sensor->state() == "notConnected"; }, 90000));
    HttpReply reply = m_gateway->get(device("processdata/value"));
    QCOMPARE(reply.status, 404);
    QCOMPARE(reply.json()["code"].toInt(), 308);
    QCOMPARE(
        m_gateway->get("/iolink/v1/masters/1/ports").json().array().at(0)["statusInfo"].toString(),
        QStringLiteral("COMMUNICATION_LOST"));
    m_port->setFaults([](mavrosim::Faults &faults) { faults.silent = 0; });
    QVERIFY(waitOnline({sensor}, 90000));
    reply = m_gateway->get(device("processdata/value"));
    QCOMPARE(reply.status, 200);
    const QJsonArray notes =
        m_gateway->get("/iolink/v1/gateway/events?origin=PORTS&bottom=2").json().array();
    QCOMPARE(notes.size(), 2);
    QCOMPARE(notes.at(0)["message"]["text"].toString(), QStringLiteral("Sensor connection lost"));
    QCOMPARE(notes.at(1)["message"]["text"].toString(), QStringLiteral("Sensor connected"));
}

QTEST_GUILESS_MAIN(TestRestApi)
#include "tst_restapi.moc"
