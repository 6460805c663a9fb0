#pragma once

#include "gateway/apierror.h"
#include "gateway/httpserver.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class GatewaySensor;
class SensorFleet;
class VariableWrapper;

// The IO-Link community's "JSON for IO-Link" REST interface (release 1.0.0, under /iolink/v1)
// on the sensors of a fleet. Lives on the thread of the fleet's devices and is handed every
// request there (the server's thread only posts it); requests that need the sensor answer when
// the exchange with it ends, or after SensorCallTimeoutMs.
class RestApi : public QObject
{
    Q_OBJECT

public:
    static constexpr int SensorCallTimeoutMs = 10000;

    struct Options
    {
        // Without it every request that changes a sensor is refused (403).
        bool allowWrites = false;
        // When set, every request must carry "Authorization: Bearer TOKEN" (401 otherwise).
        QByteArray token;
        // The MAC address the gateway identification reports.
        QString macAddress = QStringLiteral("00:00:00:00:00:00");
    };

    RestApi(SensorFleet *fleet, Options options, QObject *parent = nullptr);
    ~RestApi() override;

    // The server's handler: runs on the server's thread and posts the request to this
    // object's thread. The server must be stopped before this object goes.
    HttpServer::Handler serverHandler();
    void handle(const HttpRequest &request, const std::shared_ptr<HttpExchange> &exchange);

    // The answers the server gives without asking this object.
    static HttpServer::Answers serverAnswers();

    struct Call;
    using CallPointer = std::shared_ptr<Call>;
    using Route = void (RestApi::*)(const CallPointer &);

private:
    // The table of the interface's endpoints.
    friend struct RestApiRoutes;

    struct SensorOutcome
    {
        bool ok = false;
        QByteArray data;
        QString errorText;
    };
    using SensorDone = std::function<void(const SensorOutcome &)>;

    void reply(const CallPointer &call, int status, const QJsonValue &body);
    void fail(const CallPointer &call, const ApiError &error);
    bool takeFormat(const CallPointer &call, bool *iodd);
    GatewaySensor *sensorOf(const CallPointer &call, bool needsModel);
    // The variable that the call's parameter names, with the error when there is none.
    VariableWrapper *variableOf(GatewaySensor *sensor, const QString &ident, ApiError *error);
    void failSensorCall(const CallPointer &call, const SensorOutcome &outcome);

    // One ISDU read or write through the sensor's communication handler.
    void readSensor(GatewaySensor *sensor, VariableWrapper *variable, quint32 subindex,
                    const SensorDone &done);
    void writeSensor(GatewaySensor *sensor, VariableWrapper *variable, quint32 subindex,
                     const QByteArray &payload, const SensorDone &done);
    void runTask(GatewaySensor *sensor, class CommunicationTask *task, const SensorDone &done);

    void gatewayIdentification(const CallPointer &call);
    void gatewayCapabilities(const CallPointer &call);
    void gatewayEvents(const CallPointer &call);
    void masters(const CallPointer &call);
    void masterIdentification(const CallPointer &call);
    void masterCapabilities(const CallPointer &call);
    void masterPorts(const CallPointer &call);
    void portStatus(const CallPointer &call);
    void portCapabilities(const CallPointer &call);
    void devices(const CallPointer &call);
    void deviceIdentification(const CallPointer &call);
    void deviceCapabilities(const CallPointer &call);
    void processData(const CallPointer &call);
    void processDataIn(const CallPointer &call);
    void processDataOut(const CallPointer &call);
    void setProcessDataOut(const CallPointer &call);
    void parameters(const CallPointer &call);
    void parameterValue(const CallPointer &call);
    void setParameterValue(const CallPointer &call);
    void subindices(const CallPointer &call);
    void subindexValue(const CallPointer &call);
    void setSubindexValue(const CallPointer &call);
    void deviceEvents(const CallPointer &call);
    void blockParameterization(const CallPointer &call);

    GatewaySensor *portOf(const CallPointer &call);

    SensorFleet *m_fleet;
    const Options m_options;
};
