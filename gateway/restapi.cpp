/*
 * Answers the HTTP requests of an IO-Link JSON interface from the sensors of a SensorFleet. A
 * request is queued to this object, where handle() checks base path, token, route, write
 * permission and query before it calls the endpoint through a member pointer. Each sensor appears
 * as a master with the one port 1 and one device on it. Endpoints that need just the model or
 * stored data answer at once; parameter values go through runTask(), whose callback answers later
 * and so holds the shared Call. Errors leave through fail(), which hands them to reply() like any
 * other answer.
 */
#include "gateway/restapi.h"

#include "base/buildinfo.h"
#include "communication/communicationhandler.h"
#include "communication/communicationtask.h"
#include "communication/mavrocommcommunicationhandler.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkserialdevice.h"
#include "gateway/logcategory.h"
#include "gateway/parametervalues.h"
#include "gateway/sensorfleet.h"
#include "iodd/documentelements.h"
#include "iodd/eventelements.h"
#include "iodd/iodevicet.h"
#include "iodd/variable.h"
#include "processdata/processdatahandler.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <vector>

using namespace ParameterValues;

namespace {

// The trailing slash counts: handle() cuts exactly this prefix off, so "/iolink/v1/masters" leaves
// "masters", while "/iolink/v1" alone is answered as not found.
const QByteArray basePath = "/iolink/v1/";
// The two values that takeFormat() accepts for the query argument "format".
const QString formatIodd = QStringLiteral("iodd");
const QString formatBytes = QStringLiteral("byteArray");
// The IO-Link vendor ID of the adapters' maker, as its IODDs give it.
constexpr int AdapterVendorId = 32749;
// The index of the variable that takes the block commands. offersBlockDownload() and
// systemCommandOf() both search by it, so they agree on the variable.
constexpr quint16 SystemCommandIndex = 2;
// One-octet payloads for the system command: start goes out before the first item of a block
// write, end after the last one, and break instead of end when an item failed.
constexpr char ParamDownloadStart = 0x03;
constexpr char ParamDownloadEnd = 0x04;
constexpr char ParamBreak = 0x06;

// What handle() does with a route while writes are switched off. A new endpoint that changes a
// sensor must be marked Write, or Own with a check of its own as in blockParameterization();
// marked Read it would run regardless of allowWrites.
enum class Access
{
    // Answered whether or not writes are allowed.
    Read,
    // Changes a sensor: refused unless writes are allowed.
    Write,
    // Decides itself (block parameterisation changes the sensor only when it writes).
    Own
};

// One endpoint of the interface. Exactly one of route and leftOut is set in an entry: handle()
// looks at leftOut first and then calls route without a null check.
struct RouteEntry
{
    // Compared with the request's method as it stands, so upper and lower case count.
    const char *method;
    // The path after the base. A star stands for one non-empty segment, and the segments found for
    // the stars become the call's arguments from left to right.
    const char *pattern;
    // The method that answers the call; null in the entries that carry leftOut.
    RestApi::Route route;
    Access access;
    // The query arguments the endpoint knows, separated by spaces. With an empty text a request
    // that carries any query argument is refused.
    const char *query;
    // For an endpoint this gateway leaves out: the error it answers.
    ApiError (*leftOut)();
};

} // namespace

// Holds the routing table that handle() walks for a request once its base path and token have
// passed.
struct RestApiRoutes
{
    static const std::vector<RouteEntry> &table();
};

const std::vector<RouteEntry> &RestApiRoutes::table()
{
    // Built once, on the first request that gets this far. No two patterns with the same method
    // fit the same path, so the order of the entries does not matter; a new pattern that overlaps
    // another would make it matter, as handle() takes the first fit.
    static const std::vector<RouteEntry> routes = {
        {"GET", "gateway/identification", &RestApi::gatewayIdentification, Access::Read, "",
         nullptr},
        {"GET", "gateway/capabilities", &RestApi::gatewayCapabilities, Access::Read, "", nullptr},
        {"GET", "gateway/events", &RestApi::gatewayEvents, Access::Read,
         "origin masterNumber portNumber deviceAlias top bottom", nullptr},
        {"GET", "masters", &RestApi::masters, Access::Read, "", nullptr},
        {"GET", "masters/*/identification", &RestApi::masterIdentification, Access::Read, "",
         nullptr},
        {"GET", "masters/*/capabilities", &RestApi::masterCapabilities, Access::Read, "", nullptr},
        {"GET", "masters/*/ports", &RestApi::masterPorts, Access::Read, "", nullptr},
        {"GET", "masters/*/ports/*/status", &RestApi::portStatus, Access::Read, "", nullptr},
        {"GET", "masters/*/ports/*/capabilities", &RestApi::portCapabilities, Access::Read, "",
         nullptr},
        {"GET", "devices", &RestApi::devices, Access::Read, "", nullptr},
        {"GET", "devices/*/identification", &RestApi::deviceIdentification, Access::Read, "",
         nullptr},
        {"GET", "devices/*/capabilities", &RestApi::deviceCapabilities, Access::Read, "", nullptr},
        {"GET", "devices/*/processdata/value", &RestApi::processData, Access::Read, "format",
         nullptr},
        {"POST", "devices/*/processdata/value", &RestApi::setProcessDataOut, Access::Write, "",
         nullptr},
        {"GET", "devices/*/processdata/getdata/value", &RestApi::processDataIn, Access::Read,
         "format", nullptr},
        {"GET", "devices/*/processdata/setdata/value", &RestApi::processDataOut, Access::Read,
         "format", nullptr},
        {"POST", "devices/*/processdata/setdata/value", &RestApi::setProcessDataOut, Access::Write,
         "", nullptr},
        {"GET", "devices/*/parameters", &RestApi::parameters, Access::Read, "", nullptr},
        {"GET", "devices/*/parameters/*/value", &RestApi::parameterValue, Access::Read, "format",
         nullptr},
        {"POST", "devices/*/parameters/*/value", &RestApi::setParameterValue, Access::Write, "",
         nullptr},
        {"GET", "devices/*/parameters/*/subindices", &RestApi::subindices, Access::Read, "",
         nullptr},
        {"GET", "devices/*/parameters/*/subindices/*/value", &RestApi::subindexValue, Access::Read,
         "format", nullptr},
        {"POST", "devices/*/parameters/*/subindices/*/value", &RestApi::setSubindexValue,
         Access::Write, "", nullptr},
        {"GET", "devices/*/events", &RestApi::deviceEvents, Access::Read, "top bottom", nullptr},
        {"POST", "devices/*/blockparameterization", &RestApi::blockParameterization, Access::Own,
         "format", nullptr},
        // Left out: no network or MQTT configuration, no IODD store, no port configuration or
        // data storage, no tags to write.
        {"GET", "gateway/configuration", nullptr, Access::Read, "", &ApiErrors::notSupported},
        {"POST", "gateway/configuration", nullptr, Access::Write, "", &ApiErrors::notSupported},
        {"POST", "gateway/reset", nullptr, Access::Write, "", &ApiErrors::notSupported},
        {"POST", "gateway/reboot", nullptr, Access::Write, "", &ApiErrors::notSupported},
        {"GET", "mqtt/configuration", nullptr, Access::Read, "", &ApiErrors::mqttFeature},
        {"POST", "mqtt/configuration", nullptr, Access::Write, "", &ApiErrors::mqttFeature},
        {"GET", "mqtt/connectionstatus", nullptr, Access::Read, "", &ApiErrors::mqttFeature},
        {"GET", "mqtt/topics", nullptr, Access::Read, "", &ApiErrors::mqttFeature},
        {"POST", "mqtt/topics", nullptr, Access::Write, "", &ApiErrors::mqttFeature},
        {"GET", "mqtt/topics/*", nullptr, Access::Read, "", &ApiErrors::mqttFeature},
        {"DELETE", "mqtt/topics/*", nullptr, Access::Write, "", &ApiErrors::mqttFeature},
        {"GET", "iodds", nullptr, Access::Read, "", &ApiErrors::ioddFeature},
        {"DELETE", "iodds", nullptr, Access::Write, "", &ApiErrors::ioddFeature},
        {"GET", "iodds/file", nullptr, Access::Read, "", &ApiErrors::ioddFeature},
        {"POST", "iodds/file", nullptr, Access::Write, "", &ApiErrors::ioddFeature},
        {"POST", "masters/*/identification", nullptr, Access::Write, "", &ApiErrors::notSupported},
        {"GET", "masters/*/configuration", nullptr, Access::Read, "", &ApiErrors::notSupported},
        {"POST", "masters/*/configuration", nullptr, Access::Write, "", &ApiErrors::notSupported},
        {"GET", "masters/*/ports/*/configuration", nullptr, Access::Read, "",
         &ApiErrors::notSupported},
        {"POST", "masters/*/ports/*/configuration", nullptr, Access::Write, "",
         &ApiErrors::notSupported},
        {"GET", "masters/*/ports/*/datastorage", nullptr, Access::Read, "",
         &ApiErrors::notSupported},
        {"POST", "masters/*/ports/*/datastorage", nullptr, Access::Write, "",
         &ApiErrors::notSupported},
        {"POST", "devices/*/identification", nullptr, Access::Write, "", &ApiErrors::notSupported},
    };
    return routes;
}

namespace {

// The segments of path that stand for a star of pattern, or false when it does not fit.
bool matches(const QList<QByteArray> &path, const char *pattern, QStringList *arguments)
{
    const QList<QByteArray> parts = QByteArray(pattern).split('/');
    if (parts.size() != path.size()) {
        return false;
    }
    // Collected apart and handed over after the last segment has fitted, so the caller's list
    // stays as it was when the result is false.
    QStringList found;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i) == "*") {
            if (path.at(i).isEmpty()) {
                return false;
            }
            found.append(QString::fromUtf8(path.at(i)));
        } else if (parts.at(i) != path.at(i)) {
            return false;
        }
    }
    *arguments = found;
    return true;
}

// Compares without telling by its time how much of a token was right.
bool sameToken(const QByteArray &given, const QByteArray &expected)
{
    // Starts with the difference of the lengths, since the loop alone would accept a repetition:
    // "abab" against "ab" matches in each octet, but 4 ^ 2 = 6 keeps the result from being 0.
    unsigned difference = unsigned(given.size() ^ expected.size());
    // Runs over the whole of the given text without leaving early. The modulo keeps the index
    // inside the expected text when the given one is longer, and qMax avoids a division by zero.
    for (int i = 0; i < given.size(); ++i) {
        difference |= unsigned(given.at(i) ^ expected.at(i % qMax(1, expected.size())));
    }
    return difference == 0;
}

// Converted to UTC before it is written, so the text ends in Z: 12:00 at two hours ahead of UTC
// becomes "T10:00:00.000Z".
QString isoTime(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// The interface's word for an event mode. Other numbers than 1 to 3 give an empty text, on which
// eventJson() leaves the property out.
QString modeText(quint16 mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("SINGLESHOT");
    case 2:
        return QStringLiteral("DISAPPEARS");
    case 3:
        return QStringLiteral("APPEARS");
    default:
        return QString();
    }
}

// One event as the interface lists it. deviceAlias appears just for events of a device, and code
// and mode just for events that carry a code; the text is cut to 255 characters.
QJsonObject eventJson(const GatewayEvent &event)
{
    QJsonObject origin{{"masterNumber", event.masterNumber}, {"portNumber", event.portNumber}};
    if (event.origin == GatewayEvent::Device) {
        origin.insert("deviceAlias", event.deviceAlias);
    }
    QJsonObject message{{"text", event.text.left(255)}};
    if (event.hasCode) {
        message.insert("code", int(event.code));
        const QString mode = modeText(event.mode);
        if (!mode.isEmpty()) {
            message.insert("mode", mode);
        }
    }
    return QJsonObject{{"time", isoTime(event.time)},
                       {"severity", event.severity},
                       {"origin", origin},
                       {"message", message}};
}

// The oldest top or the youngest bottom of the events (all of them when both are 0).
QJsonArray eventsJson(const QList<GatewayEvent> &events, int top, int bottom)
{
    // A positive top wins over bottom, but both callers refuse a request that gives the two
    // together. With 5 events, bottom 2 starts at 5 - 2 = 3 and gives the last two; bottom 9 would
    // start at -4, which qMax turns into 0 and so into the whole list.
    const QList<GatewayEvent> chosen = top > 0      ? events.mid(0, top)
                                       : bottom > 0 ? events.mid(qMax(0, events.size() - bottom))
                                                    : events;
    QJsonArray array;
    for (const GatewayEvent &event : chosen) {
        array.append(eventJson(event));
    }
    return array;
}

// Lets a caller pass a model that may be null and test a single pointer afterwards.
const IODeviceT *documentOf(const IOLinkWrapper *model)
{
    return model ? model->getDocument() : nullptr;
}

// Reduces the IODD's revision to the two texts used here: "V1.0.1" contains "1.0" and becomes
// "1.0", while "V1.1" and also an empty text become "1.1".
QString revisionOf(const IODeviceT &document)
{
    const QString revision = document.commNetworkProfile.last()->iolinkRevision.value;
    return revision.contains(QLatin1String("1.0")) ? QStringLiteral("1.0") : QStringLiteral("1.1");
}

// The part of the IODD from which portStatus() takes the bit rate and deviceCapabilities() the
// minimum cycle time.
const IOLinkPhysicalLayerT *physicalLayerOf(const IODeviceT &document)
{
    return document.commNetworkProfile.last()->transportLayers.last()->physicalLayer.last();
}

// A string property within the interface's lengths, or nothing.
void insertText(QJsonObject &object, const char *key, const QString &text, int maxLength = 64)
{
    // An empty text leaves the property out rather than sending it empty, so callers can pass a
    // value the sensor did not give without testing it.
    if (!text.isEmpty()) {
        object.insert(QLatin1String(key), text.left(maxLength));
    }
}

// The input or the output item of the process data whose condition applies.
ProcessDataItemWrapper *applicableItem(const IOLinkWrapper &model, bool output)
{
    // The first fitting item wins. The result is null when no item has the wanted direction or no
    // condition applies, as with a sensor without output data, so callers must test it.
    for (ProcessDataWrapper *wrapper : model.getProcessDataWrappers()) {
        for (ProcessDataItemWrapper *item : wrapper->getItems()) {
            if (item->isOutput() == output && item->conditionApplies()) {
                return item;
            }
        }
    }
    return nullptr;
}

const ProcessDataRecordItemInfoWrapper *infoOf(const IOLinkWrapper &model,
                                               const RecordItemWrapper *item)
{
    // Found by the identity of the record item, not by its name. Null means that no reference
    // describes the item; callers then go without scaling and unit.
    for (const ProcessDataRefWrapper *ref : model.getProcessDataRefWrappers()) {
        for (const ProcessDataRecordItemInfoWrapper *info : ref->getInfos()) {
            if (info->getRecordItem() == item) {
                return info;
            }
        }
    }
    return nullptr;
}

QJsonValue recordItemJson(const QVariant &value)
{
    // Booleans stay JSON booleans and other values become numbers. An invalid value gives JSON
    // null, so the item still shows up in the answer.
    if (value.type() == QVariant::Bool) {
        return value.toBool();
    }
    return value.isValid() ? QJsonValue(value.toDouble()) : QJsonValue();
}

// The record items of a process data item in the IODD form, scaled and with units as the
// views show them.
QJsonObject processDataItemsJson(const IOLinkWrapper &model, const ProcessDataItemWrapper &item)
{
    QJsonObject items;
    for (const RecordItemWrapper *record : item.getRecordItems()) {
        // With an info the value comes from it, scaled; without one the record item's own value is
        // shown and no unit is looked up.
        const ProcessDataRecordItemInfoWrapper *info = infoOf(model, record);
        QJsonObject entry{{"value", recordItemJson(info ? info->getValue() : record->getValue())}};
        const QString unit = info ? model.translateUnit(info->getUnit()) : QString();
        // A boolean gets no unit, even where the info has one.
        if (!unit.isEmpty() && !record->isBoolean()) {
            entry.insert("unit", unit);
        }
        // Names are made unique as they are inserted, because a second equal key would replace the
        // first entry: when "Level" is taken, the next "Level" with subindex 3 becomes "Level_3".
        QString name = SensorFleet::jsonName(model.translate(record->getNameTextId())).left(64);
        if (items.contains(name)) {
            name += QStringLiteral("_%1").arg(record->getSubindex());
        }
        items.insert(name, entry);
    }
    return items;
}

} // namespace

// What one request needs until it is answered. It is shared by the callbacks of sensor exchanges,
// so the request and its exchange outlive the endpoint method that started them.
struct RestApi::Call
{
    HttpRequest request;
    std::shared_ptr<HttpExchange> exchange;
    // The path segments that stood for the stars of the route, so for a device route the alias
    // comes first and the parameter's name or index second.
    QStringList arguments;
    // Holds names the route allows, at most once each; handle() refuses other requests before the
    // endpoint runs.
    QHash<QString, QString> query;
    // Started in handle(), so the time logged by reply() includes waiting for the sensor.
    QElapsedTimer clock;
};

RestApi::RestApi(SensorFleet *fleet, Options options, QObject *parent)
    : QObject(parent)
    , m_fleet(fleet)
    , m_options(std::move(options))
{
}

RestApi::~RestApi() = default;

// The function the HTTP server calls with a request. It does no work of its own, so it can be
// called from another thread than this object's.
HttpServer::Handler RestApi::serverHandler()
{
    return [this](const HttpRequest &request, std::shared_ptr<HttpExchange> exchange) {
        // The queued call moves the work to the event loop of this object's thread, where fleet
        // and models are used. Request and exchange are captured by value because the server's
        // call returns before handle() runs.
        QMetaObject::invokeMethod(
            this, [this, request, exchange] { handle(request, exchange); }, Qt::QueuedConnection);
    };
}

// Ready-made responses for errors that the server answers itself, with the same JSON bodies that
// fail() would send. Their order is that of the members of HttpServer::Answers.
HttpServer::Answers RestApi::serverAnswers()
{
    const auto json = [](const ApiError &error) {
        HttpResponse response;
        response.status = error.status;
        response.body = QJsonDocument(error.toJson()).toJson(QJsonDocument::Compact);
        return response;
    };
    return {json(ApiErrors::communication()), json(ApiErrors::bodyTooLarge()),
            json(ApiErrors::internal())};
}

void RestApi::reply(const CallPointer &call, int status, const QJsonValue &body)
{
    HttpResponse response;
    response.status = status;
    // An undefined value stands for no body at all, which the write endpoints use with status 204.
    // A default-constructed QJsonValue is null, not undefined, and would be sent as an empty
    // object.
    if (!body.isUndefined()) {
        response.body = body.isArray()
                            ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    }
    // HTTP asks for this header with status 401, so that the client learns which scheme to use.
    if (status == 401) {
        response.headers.append(
            qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Bearer realm=\"iolink\"")));
    }
    // Logged just when the exchange took the answer, so a response that answer() turns down leaves
    // no line.
    if (call->exchange->answer(response)) {
        qCDebug(lcGateway).noquote() << call->request.method << call->request.path << status
                                     << call->clock.elapsed() << "ms";
    }
}

void RestApi::fail(const CallPointer &call, const ApiError &error)
{
    reply(call, error.status, error.toJson());
}

// Checks a request in a fixed order and calls its endpoint. Each check that fails answers and
// returns, so a call gets one answer, and an endpoint can rely on path, permission and query names
// being right.
void RestApi::handle(const HttpRequest &request, const std::shared_ptr<HttpExchange> &exchange)
{
    auto call = std::make_shared<Call>();
    call->clock.start();
    call->request = request;
    call->exchange = exchange;
    // Nothing outside the interface's base is served, not even to tell what is there.
    if (!request.path.startsWith(basePath)) {
        fail(call, ApiErrors::resourceNotFound());
        return;
    }
    // Skipped when no token is configured. It comes before the routing, so a client without the
    // token gets the same answer for known and unknown paths below the base.
    if (!m_options.token.isEmpty() &&
        !sameToken(request.authorization, QByteArray("Bearer ") + m_options.token)) {
        fail(call, ApiErrors::unauthenticated());
        return;
    }
    QByteArray rest = request.path.mid(basePath.size());
    // One slash at the end is tolerated: "masters/" is treated as "masters". A second one leaves
    // an empty last segment, which fits no pattern.
    if (rest.endsWith('/')) {
        rest.chop(1);
    }
    const QList<QByteArray> segments = rest.split('/');
    const RouteEntry *found = nullptr;
    // Remembers that some entry fitted the path, to tell a wrong method from an unknown path. The
    // search goes on after such an entry, as the same path may follow with another method.
    bool pathKnown = false;
    for (const RouteEntry &entry : RestApiRoutes::table()) {
        QStringList arguments;
        if (matches(segments, entry.pattern, &arguments)) {
            pathKnown = true;
            if (request.method == entry.method) {
                found = &entry;
                call->arguments = arguments;
                break;
            }
        }
    }
    if (!found) {
        fail(call, pathKnown ? ApiErrors::methodNotAllowed() : ApiErrors::resourceNotFound());
        return;
    }
    // Comes before the test for endpoints left out: with writes off, a POST to gateway/reset is
    // answered with the missing permission, with writes on as not supported.
    if (found->access == Access::Write && !m_options.allowWrites) {
        fail(call, ApiErrors::permissionDenied());
        return;
    }
    // Must come before the call at the end, because these entries have no route to call.
    if (found->leftOut) {
        fail(call, found->leftOut());
        return;
    }
    // Splitting without empty parts turns an empty query text into an empty list, so that the
    // first argument given is already refused.
    const QStringList allowed = QString::fromLatin1(found->query).split(' ', Qt::SkipEmptyParts);
    for (const auto &argument : request.query) {
        const QString name = QString::fromUtf8(argument.first);
        if (!allowed.contains(name)) {
            fail(call, ApiErrors::queryName());
            return;
        }
        // A name given twice is refused instead of letting one value win. The endpoints can
        // therefore read the hash without thinking about duplicates.
        if (call->query.contains(name)) {
            fail(call, ApiErrors::queryValue());
            return;
        }
        call->query.insert(name, QString::fromUtf8(argument.second));
    }
    (this->*(found->route))(call);
}

// Reads the query argument "format", with octets as the default. On false the call has been
// answered already, and the caller has to return without a further reply.
bool RestApi::takeFormat(const CallPointer &call, bool *iodd)
{
    const QString format = call->query.value(QStringLiteral("format"), formatBytes);
    if (format != formatBytes && format != formatIodd) {
        fail(call, ApiErrors::queryValue());
        return false;
    }
    *iodd = format == formatIodd;
    return true;
}

// Finds the sensor for the first path argument. On null the call has been answered already. With
// needsModel the sensor must be online, and callers then use model() without testing it, so
// isOnline() has to imply a model.
GatewaySensor *RestApi::sensorOf(const CallPointer &call, bool needsModel)
{
    GatewaySensor *sensor = m_fleet->byAlias(call->arguments.value(0));
    if (!sensor) {
        fail(call, ApiErrors::aliasNotFound());
        return nullptr;
    }
    // Tells two reasons apart: a sensor with an IODD is not reachable at the moment, while one
    // without cannot be served by an endpoint that needs the model.
    if (needsModel && !sensor->isOnline()) {
        fail(call, sensor->hasIodd() ? ApiErrors::notAccessible() : ApiErrors::noIodd());
        return nullptr;
    }
    return sensor;
}

// Finds the sensor for a master number and answers the call itself when it returns null. The
// routes without a port segment use it as well.
GatewaySensor *RestApi::portOf(const CallPointer &call)
{
    bool ok = false;
    GatewaySensor *sensor = m_fleet->byMaster(call->arguments.value(0).toInt(&ok));
    // toInt() gives 0 for a text that is no number, so ok has to be tested besides the sensor.
    if (!ok || !sensor) {
        fail(call, ApiErrors::masterNotFound());
        return nullptr;
    }
    if (call->arguments.size() > 1 && call->arguments.at(1) != QLatin1String("1")) {
        fail(call, ApiErrors::portNotFound());
        return nullptr;
    }
    return sensor;
}

// Finds the variable by index or name. Unlike sensorOf() it does not answer the call: on null it
// fills in the error, and the caller sends it.
VariableWrapper *RestApi::variableOf(GatewaySensor *sensor, const QString &ident, ApiError *error)
{
    Lookup lookup = Lookup::NotFound;
    VariableWrapper *variable = findParameter(*sensor->model(), ident, &lookup);
    if (!variable) {
        *error = lookup == Lookup::NotUnique ? ApiErrors::nameNotUnique()
                                             : ApiErrors::parameterNotFound();
    }
    return variable;
}

// Hands a task to the sensor's communication handler and calls done with the outcome. Without a
// handler done runs before this method returns, otherwise later from the event loop, so callers
// must have their state ready before the call.
void RestApi::runTask(GatewaySensor *sensor, CommunicationTask *task, const SensorDone &done)
{
    CommunicationHandler *communication = sensor->device()->getCommunicationHandler();
    // Nobody else has taken the task yet, so it is deleted here. done still runs, as the request
    // would otherwise stay without an answer.
    if (!communication) {
        delete task;
        done({false, {}, QString()});
        return;
    }
    // Cancelled when the sensor takes too long: the handler then ends and deletes it.
    auto *timeout = new QTimer(task);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, task, &CommunicationTask::cancel);
    // Starts before the task is queued, so the limit covers the time the task waits behind others
    // as well as the exchange itself. As the task's child, the timer goes away with it.
    timeout->start(SensorCallTimeoutMs);
    // With this object as context the lambda runs in its thread, and not at all once the object is
    // gone.
    connect(task, &CommunicationTask::finished, this,
            [task, done](bool success, uint, uint, const QString &errorText) {
                done({success, task->getReceivedData(), errorText});
            });
    // Queued, so that addTask() runs in the thread the handler lives in.
    QMetaObject::invokeMethod(
        communication, [communication, task] { communication->addTask(task); },
        Qt::QueuedConnection);
}

void RestApi::readSensor(GatewaySensor *sensor, VariableWrapper *variable, quint32 subindex,
                         const SensorDone &done)
{
    runTask(sensor, new CommunicationTask(variable, subindex, CommunicationTask::Read), done);
}

void RestApi::writeSensor(GatewaySensor *sensor, VariableWrapper *variable, quint32 subindex,
                          const QByteArray &payload, const SensorDone &done)
{
    runTask(sensor, new CommunicationTask(variable, subindex, CommunicationTask::Write, payload),
            done);
}

// Answers a failed exchange. An error text without an ISDU code, which gives 0, counts as a
// failure of the communication; with a code the sensor itself refused, and the answer names its
// reason.
void RestApi::failSensorCall(const CallPointer &call, const SensorOutcome &outcome)
{
    const quint16 code = MavroCommCommunicationHandler::isduErrorOf(outcome.errorText);
    if (code == 0) {
        fail(call, ApiErrors::communication());
        return;
    }
    // What the standard definitions call the error.
    QString meaning = QStringLiteral("ISDU error 0x%1").arg(code, 4, 16, QLatin1Char('0'));
    // Looked up again by alias, because the sensor or its model may have gone during the exchange.
    // Without them the plain hexadecimal text remains.
    GatewaySensor *sensor = m_fleet->byAlias(call->arguments.value(0));
    if (const IODeviceT *document = sensor ? documentOf(sensor->model()) : nullptr) {
        if (document->standardDefinitions) {
            const ErrorTypeCollectionT *collection =
                document->standardDefinitions->errorTypeCollection.last();
            // The high octet of the code is the error code and the low one the additional code:
            // 0x8011 is compared as 128 and 17. Without a match the text stays "ISDU error
            // 0x8011".
            for (const ErrorType129T *type : collection->errorType.items()) {
                if (type->code.value.toUInt() == uint(code >> 8) &&
                    type->additionalCode.value.toUInt() == uint(code & 0xFF)) {
                    meaning = document->translate(type->name.last()->textId.value);
                }
            }
        }
    }
    fail(call, ApiErrors::isdu(code, meaning.left(255)));
}

void RestApi::gatewayIdentification(const CallPointer &call)
{
    reply(call, 200,
          QJsonObject{{"macAddress", m_options.macAddress},
                      {"vendorName", QString::fromLatin1(BuildInfo::organisation)},
                      {"productName", QStringLiteral("Parvella gateway")},
                      {"firmwareRevision", QString::fromLatin1(BuildInfo::version)}});
}

void RestApi::gatewayCapabilities(const CallPointer &call)
{
    // Has to agree with the routing table, where the MQTT paths are answered with an error.
    reply(call, 200, QJsonObject{{"ioddSupported", true}, {"mqttSupported", false}});
}

// Lists the events of the whole fleet, narrowed by the query. The values are checked together
// first, so a wrong one is refused even where it would not have mattered.
void RestApi::gatewayEvents(const CallPointer &call)
{
    const QHash<QString, QString> &query = call->query;
    const QString origin = query.value(QStringLiteral("origin"), QStringLiteral("ALL"));
    static const QStringList origins{"ALL", "GATEWAY", "MASTERS", "PORTS", "DEVICES"};
    // One flag per number, since toInt() returns 0 both for "0" and for a text that is no number.
    bool topOk = true;
    bool bottomOk = true;
    bool masterOk = true;
    bool portOk = true;
    const int top = query.value(QStringLiteral("top"), QStringLiteral("0")).toInt(&topOk);
    const int bottom = query.value(QStringLiteral("bottom"), QStringLiteral("0")).toInt(&bottomOk);
    const int master = query.value(QStringLiteral("masterNumber"), "0").toInt(&masterOk);
    const int port = query.value(QStringLiteral("portNumber"), "0").toInt(&portOk);
    const QString alias = query.value(QStringLiteral("deviceAlias"));
    // 0 stands for "not given" further down, so a 0 that was really sent is refused here. top and
    // bottom exclude each other, and a filter must suit the origin: a port number makes no sense
    // for GATEWAY or MASTERS, an alias just for DEVICES.
    if (!origins.contains(origin) || !topOk || !bottomOk || !masterOk || !portOk || top < 0 ||
        bottom < 0 || master < 0 || port < 0 || (top > 0 && bottom > 0) ||
        (query.contains("top") && top == 0) || (query.contains("bottom") && bottom == 0) ||
        (query.contains("masterNumber") && (master == 0 || origin == "GATEWAY")) ||
        (query.contains("portNumber") &&
         (port == 0 || origin == "GATEWAY" || origin == "MASTERS")) ||
        (query.contains("deviceAlias") && origin != "DEVICES")) {
        fail(call, ApiErrors::queryValue());
        return;
    }
    QList<GatewayEvent> events;
    for (const GatewayEvent &event : m_fleet->history().events()) {
        // The history is split in two: events of a device belong to DEVICES, the others to PORTS.
        // For GATEWAY and MASTERS each event is skipped, so the answer is an empty list, not an
        // error.
        const bool device = event.origin == GatewayEvent::Device;
        if ((origin == "DEVICES" && !device) || (origin == "PORTS" && device) ||
            origin == "GATEWAY" || origin == "MASTERS" ||
            (master > 0 && event.masterNumber != master) ||
            (port > 0 && event.portNumber != port) ||
            (!alias.isEmpty() &&
             !(device && m_fleet->byAlias(alias) &&
               m_fleet->byAlias(alias)->masterNumber() == event.masterNumber))) {
            continue;
        }
        events.append(event);
    }
    reply(call, 200, eventsJson(events, top, bottom));
}

// One master per sensor. Serial number and location tag are left out when they are empty.
void RestApi::masters(const CallPointer &call)
{
    QJsonArray array;
    for (const GatewaySensor *sensor : m_fleet->sensors()) {
        QJsonObject master{{"masterNumber", sensor->masterNumber()}};
        insertText(master, "serialNumber", sensor->device()->getPort().serialNumber);
        insertText(master, "locationTag", sensor->device()->identifier(), 32);
        array.append(master);
    }
    reply(call, 200, array);
}

// Describes the adapter through which the sensor is connected, not the sensor itself; that is the
// part of deviceIdentification(). The serial number here is the one of the adapter's port.
void RestApi::masterIdentification(const CallPointer &call)
{
    GatewaySensor *sensor = portOf(call);
    if (!sensor) {
        return;
    }
    QJsonObject identification{{"vendorName", QString::fromLatin1(BuildInfo::organisation)},
                               {"vendorId", AdapterVendorId},
                               {"masterId", sensor->masterNumber()},
                               {"masterType", QStringLiteral("Master acc. V1.1")},
                               {"productName", QStringLiteral("mavroInterface")}};
    insertText(identification, "serialNumber", sensor->device()->getPort().serialNumber, 16);
    insertText(identification, "locationTag", sensor->device()->identifier(), 32);
    reply(call, 200, identification);
}

// portOf() is called for its check and its error answer; the number of ports is the same for each
// master.
void RestApi::masterCapabilities(const CallPointer &call)
{
    if (portOf(call)) {
        reply(call, 200, QJsonObject{{"numberOfPorts", 1}});
    }
}

namespace {

// The port's state: a sensor without IODD is not served, one being connected again has lost
// its communication.
QString statusInfoOf(const GatewaySensor &sensor)
{
    // Tested first: a sensor without IODD is reported as not available, whatever its connection
    // state is.
    if (!sensor.hasIodd()) {
        return QStringLiteral("NOT_AVAILABLE");
    }
    if (sensor.state() == QLatin1String("notConnected")) {
        return QStringLiteral("COMMUNICATION_LOST");
    }
    // What is left is a sensor with an IODD that is connected, either online or still on its way
    // there.
    return sensor.isOnline() ? QStringLiteral("DEVICE_ONLINE") : QStringLiteral("DEVICE_STARTING");
}

} // namespace

void RestApi::masterPorts(const CallPointer &call)
{
    if (GatewaySensor *sensor = portOf(call)) {
        reply(call, 200,
              QJsonArray{QJsonObject{{"portNumber", 1},
                                     {"statusInfo", statusInfoOf(*sensor)},
                                     {"deviceAlias", sensor->alias()}}});
    }
}

void RestApi::portStatus(const CallPointer &call)
{
    GatewaySensor *sensor = portOf(call);
    if (!sensor) {
        return;
    }
    QJsonObject status{{"statusInfo", statusInfoOf(*sensor)}};
    // The revision and the bit rate come from the IODD, so they are given just while the sensor is
    // online and has its model. The status itself is answered in the other states too.
    if (sensor->isOnline()) {
        const IODeviceT &document = *sensor->model()->getDocument();
        status.insert("iolinkRevision", revisionOf(document));
        const QString bitrate = physicalLayerOf(document)->bitrate.value;
        // A text outside these three values is left out, so that the answer stays within the
        // interface's enumeration.
        if (bitrate == "COM1" || bitrate == "COM2" || bitrate == "COM3") {
            status.insert("transmissionRate", bitrate);
        }
    }
    reply(call, 200, status);
}

void RestApi::portCapabilities(const CallPointer &call)
{
    if (portOf(call)) {
        reply(call, 200, QJsonObject{{"portType", QStringLiteral("CLASS_A")}});
    }
}

// Lists offline sensors too; the IODD's file name is cut free of its directory, and left out when
// there is no path.
void RestApi::devices(const CallPointer &call)
{
    QJsonArray array;
    for (const GatewaySensor *sensor : m_fleet->sensors()) {
        QJsonObject device{{"deviceAlias", sensor->alias()},
                           {"masterNumber", sensor->masterNumber()},
                           {"portNumber", 1}};
        insertText(device, "ioddFileName", QFileInfo(sensor->device()->getIoddPath()).fileName(),
                   128);
        array.append(device);
    }
    reply(call, 200, array);
}

// Combines two sources: the IDs and the revision come from the IODD, the product data from what
// the device object holds. The vendor name is taken from the device and falls back to the IODD
// when that is empty.
void RestApi::deviceIdentification(const CallPointer &call)
{
    GatewaySensor *sensor = sensorOf(call, true);
    if (!sensor) {
        return;
    }
    const IOLinkSerialDevice *device = sensor->device();
    const IODeviceT &document = *sensor->model()->getDocument();
    const DeviceIdentityT *identity = document.profileBody.last()->deviceIdentity.last();
    QJsonObject identification{{"vendorId", int(identity->vendorId.value.toUInt())},
                               {"deviceId", int(identity->deviceId.value.toUInt())},
                               {"iolinkRevision", revisionOf(document)}};
    insertText(identification, "vendorName",
               device->getVendorName().isEmpty() ? identity->vendorName.value
                                                 : device->getVendorName());
    insertText(identification, "productName", device->getProductName());
    insertText(identification, "productId", device->getProductId());
    insertText(identification, "serialNumber", device->getSerialNumber(), 16);
    insertText(identification, "hardwareRevision", device->getHardwareRevision());
    insertText(identification, "firmwareRevision", device->getFirmwareRevision());
    // The text "failed" is treated as a missing translation. It is replaced by an empty one, for
    // which insertText() leaves the property out.
    insertText(identification, "vendorText",
               document.translate(identity->vendorText.last()->textId.value) == "failed"
                   ? QString()
                   : document.translate(identity->vendorText.last()->textId.value));
    // The tags as the synchronisation read them, where the IODD has them.
    const IOLinkWrapper *model = sensor->model();
    const char *tags[] = {"applicationSpecificTag", "locationTag", "functionTag"};
    for (int i = 0; i < 3; ++i) {
        for (const VariableWrapper *variable : model->getVariableWrappers()) {
            if (variable->getIndex() == 24 + i && variable->getValue(0).isValid()) {
                insertText(identification, tags[i], variable->getValue(0).toString(), 32);
            }
        }
    }
    reply(call, 200, identification);
}

// Answers from the IODD and from values already held in the model, so no exchange with the sensor
// takes place.
void RestApi::deviceCapabilities(const CallPointer &call)
{
    GatewaySensor *sensor = sensorOf(call, true);
    if (!sensor) {
        return;
    }
    // The IODD gives the minimum cycle time in microseconds.
    const double microseconds =
        physicalLayerOf(*sensor->model()->getDocument())->minCycleTime.value.toDouble();
    QJsonArray profiles;
    for (const VariableWrapper *variable : sensor->model()->getVariableWrappers()) {
        // The profile characteristic (index 13) lists the profile IDs, 16 bits each.
        if (variable->getIndex() == 13) {
            const QVariant value = variable->getValue(0);
            const QByteArray bytes =
                value.type() == QVariant::ByteArray ? value.toByteArray() : QByteArray();
            // Two octets form one ID, the high one first: 0x40 0x00 gives 16384. The casts to
            // quint8 keep an octet above 127 from becoming negative, a single octet at the end is
            // ignored, and an ID of 0 counts as an unused entry.
            for (int i = 0; i + 1 < bytes.size(); i += 2) {
                const int id = (quint8(bytes.at(i)) << 8) | quint8(bytes.at(i + 1));
                if (id > 0) {
                    profiles.append(id);
                }
            }
        }
    }
    // The time is divided by 1000 to get milliseconds: 2300 in the IODD is answered as 2.3.
    reply(call, 200,
          QJsonObject{
              {"minimumCycleTime", QJsonObject{{"value", microseconds / 1000.0}, {"unit", "ms"}}},
              {"supportedProfiles", profiles}});
}

namespace {

// The IODD form needs an applicable item and valid input. Without them the octets of the last
// frame are given even when the IODD form was asked for, with "valid" telling how to take them.
QJsonObject inputJson(const GatewaySensor &sensor, bool iodd)
{
    const IOLinkWrapper *model = sensor.model();
    const ProcessDataItemWrapper *item = model ? applicableItem(*model, false) : nullptr;
    const QJsonValue value = iodd && item && sensor.isInputValid()
                                 ? QJsonValue(processDataItemsJson(*model, *item))
                                 : QJsonValue(bytesJson(sensor.lastInputFrame()));
    return QJsonObject{{"iolink", QJsonObject{{"valid", sensor.isInputValid()}, {"value", value}}}};
}

// Without an applicable output item the object is empty. processData() passes that on as its
// "setData", while processDataOut() tests for the item beforehand and answers an error.
QJsonObject outputJson(const GatewaySensor &sensor, bool iodd)
{
    const IOLinkWrapper *model = sensor.model();
    const ProcessDataItemWrapper *item = model ? applicableItem(*model, true) : nullptr;
    if (!item) {
        return QJsonObject();
    }
    QByteArray frame;
    item->getOutputData(frame);
    const QJsonValue value =
        iodd ? QJsonValue(processDataItemsJson(*model, *item)) : QJsonValue(bytesJson(frame));
    return QJsonObject{{"iolink", QJsonObject{{"valid", true}, {"value", value}}}};
}

} // namespace

void RestApi::processData(const CallPointer &call)
{
    bool iodd = false;
    GatewaySensor *sensor = nullptr;
    // takeFormat() comes first and short-circuits, so that a wrong format is answered once and the
    // sensor is not looked up. The same condition stands in the other endpoints with a format.
    if (!takeFormat(call, &iodd) || !(sensor = sensorOf(call, true))) {
        return;
    }
    reply(
        call, 200,
        QJsonObject{{"getData", inputJson(*sensor, iodd)}, {"setData", outputJson(*sensor, iodd)}});
}

void RestApi::processDataIn(const CallPointer &call)
{
    bool iodd = false;
    GatewaySensor *sensor = nullptr;
    if (takeFormat(call, &iodd) && (sensor = sensorOf(call, true))) {
        reply(call, 200, inputJson(*sensor, iodd));
    }
}

void RestApi::processDataOut(const CallPointer &call)
{
    bool iodd = false;
    GatewaySensor *sensor = nullptr;
    if (!takeFormat(call, &iodd) || !(sensor = sensorOf(call, true))) {
        return;
    }
    // Tested here because outputJson() would answer an empty object. Reading a missing output
    // gives 404, whereas writing one in setProcessDataOut() gives 400.
    if (!applicableItem(*sensor->model(), true)) {
        fail(call, ApiErrors::noOutput(404));
        return;
    }
    reply(call, 200, outputJson(*sensor, iodd));
}

namespace {

// The request's JSON object; false with the error.
bool bodyObject(const QByteArray &body, QJsonObject *object, ApiError *error)
{
    // An empty or blank body is told apart from broken JSON, as the interface has an error of its
    // own for each.
    if (body.trimmed().isEmpty()) {
        *error = ApiErrors::noContent();
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = ApiErrors::jsonParsing();
        return false;
    }
    if (!document.isObject()) {
        *error = ApiErrors::jsonType();
        return false;
    }
    *object = document.object();
    return true;
}

} // namespace

// Sets the output data from octets or from named items. The values are stored in the record items
// and the call is answered at once; no task for the sensor is started here.
void RestApi::setProcessDataOut(const CallPointer &call)
{
    GatewaySensor *sensor = sensorOf(call, true);
    if (!sensor) {
        return;
    }
    ProcessDataItemWrapper *item = applicableItem(*sensor->model(), true);
    if (!item) {
        fail(call, ApiErrors::noOutput(400));
        return;
    }
    QJsonObject body;
    ApiError error;
    if (!bodyObject(call->request.body, &body, &error)) {
        fail(call, error);
        return;
    }
    // The released description spells it ioLink, its text iolink.
    const QJsonValue iolink = body.contains("iolink") ? body.value("iolink") : body.value("ioLink");
    const QJsonValue value = iolink.toObject().value("value");
    // A missing object or member is an error of the value, while an "iolink" that is there but no
    // object is an error of the type.
    if (!iolink.isObject() || !iolink.toObject().value("valid").isBool() || value.isUndefined()) {
        fail(call, iolink.isObject() || iolink.isUndefined() ? ApiErrors::jsonValue()
                                                             : ApiErrors::jsonType());
        return;
    }
    if (value.isArray()) {
        QByteArray frame;
        if (!bytesFromJson(value, &frame, &error)) {
            fail(call, error);
            return;
        }
        // The frame must have the full length in whole octets: for 12 bits (12 + 7) / 8 = 2. A
        // shorter frame would not cover the fields of the record items.
        if (quint32(frame.size()) != (item->getBitLength() + 7) / 8) {
            fail(call, ApiErrors::outOfBounds());
            return;
        }
        // Each record item picks its own field out of the whole frame.
        for (RecordItemWrapper *record : item->getRecordItems()) {
            record->setValue(record->convertIncomingData(frame));
        }
    } else if (value.isObject()) {
        const IOLinkWrapper &model = *sensor->model();
        const QJsonObject values = value.toObject();
        // Collected first and set after the loop, so a request that is refused at its third item
        // has not changed the first two. Items that the body does not name keep their values.
        QList<QPair<RecordItemWrapper *, QVariant>> changes;
        for (auto entry = values.begin(); entry != values.end(); ++entry) {
            RecordItemWrapper *target = nullptr;
            for (RecordItemWrapper *record : item->getRecordItems()) {
                const QString name =
                    SensorFleet::jsonName(model.translate(record->getNameTextId()));
                if (entry.key() == name ||
                    entry.key() == name + QStringLiteral("_%1").arg(record->getSubindex())) {
                    target = record;
                }
            }
            // An item may be given as {"value": 5} or as plain 5.
            const QJsonValue given =
                entry.value().isObject() ? entry.value().toObject().value("value") : entry.value();
            if (!target) {
                fail(call, ApiErrors::jsonValue());
                return;
            }
            const ProcessDataRecordItemInfoWrapper *info = infoOf(model, target);
            // A missing info or a gradient of 0 counts as 1, so that the division below is
            // defined.
            const double gradient = info && info->getGradient() != 0 ? info->getGradient() : 1.0;
            if (target->isBoolean() ? !given.isBool() : !given.isDouble()) {
                fail(call, ApiErrors::jsonType());
                return;
            }
            if (target->isBoolean()) {
                changes.append({target, given.toBool()});
                continue;
            }
            // From the shown number back to the raw one: 12.5 with a gradient of 0.1 gives 125.
            const double raw = given.toDouble() / gradient;
            const bool isFloat = target->getType() == RecordItemWrapper::Float32;
            // The limits apply to the raw value. It must be whole but for the rounding error of
            // the division: 12.53 with a gradient of 0.1 gives 125.3 and is refused. Float items
            // skip both checks.
            if (!isFloat && (raw < target->getLow() || raw > target->getHigh() ||
                             std::fabs(raw - std::round(raw)) > 1e-6)) {
                fail(call, ApiErrors::outOfRange());
                return;
            }
            changes.append(
                {target, isFloat ? QVariant(raw) : QVariant(qlonglong(std::round(raw)))});
        }
        for (const auto &change : changes) {
            change.first->setValue(change.second);
        }
    } else {
        fail(call, ApiErrors::jsonType());
        return;
    }
    reply(call, 204, QJsonValue(QJsonValue::Undefined));
}

// Lists the variables of the model without asking the sensor. A client can use either index or
// name in the other parameter paths.
void RestApi::parameters(const CallPointer &call)
{
    GatewaySensor *sensor = sensorOf(call, true);
    if (!sensor) {
        return;
    }
    QJsonArray array;
    for (const Named &parameter : ParameterValues::parameters(*sensor->model())) {
        QJsonObject entry{{"index", int(parameter.variable->getIndex())},
                          {"parameterName", parameter.name}};
        // A simple variable has no items, so the property would mean nothing there and is left
        // out.
        if (isRecordOrArray(*parameter.variable)) {
            entry.insert("subindexAccessSupported", parameter.variable->hasSubindexAccess());
        }
        array.append(entry);
    }
    reply(call, 200, array);
}

// Reads a whole variable from the sensor. The method returns after starting the exchange, and the
// callback sends the answer.
void RestApi::parameterValue(const CallPointer &call)
{
    bool iodd = false;
    GatewaySensor *sensor = nullptr;
    if (!takeFormat(call, &iodd) || !(sensor = sensorOf(call, true))) {
        return;
    }
    ApiError error;
    VariableWrapper *variable = variableOf(sensor, call->arguments.value(1), &error);
    if (!variable || !variable->isReadable()) {
        // error is filled in just when no variable was found; one that was found but cannot be
        // read gets the access error instead.
        fail(call, variable ? ApiErrors::parameterAccess() : error);
        return;
    }
    // Sensor and variable can be deleted while the exchange runs. QPointer turns null then, where
    // a plain pointer would dangle.
    const QPointer<GatewaySensor> guard(sensor);
    const QPointer<VariableWrapper> target(variable);
    readSensor(sensor, variable, 0, [this, call, iodd, guard, target](const SensorOutcome &out) {
        if (!out.ok) {
            failSensorCall(call, out);
        } else if (!iodd) {
            reply(call, 200, QJsonObject{{"value", bytesJson(out.data)}});
        } else if (!guard || !target || !guard->model()) {
            fail(call, ApiErrors::notAccessible());
        } else {
            reply(call, 200, valueJson(*guard->model(), *target, 0, out.data));
        }
    });
}

// Answers from the model, so it also works for a variable that cannot be read. A variable without
// addressable items gives an empty list.
void RestApi::subindices(const CallPointer &call)
{
    GatewaySensor *sensor = sensorOf(call, true);
    if (!sensor) {
        return;
    }
    ApiError error;
    VariableWrapper *variable = variableOf(sensor, call->arguments.value(1), &error);
    if (!variable) {
        fail(call, error);
        return;
    }
    QJsonArray array;
    for (const Named &item : subParameters(*sensor->model(), variable)) {
        array.append(
            QJsonObject{{"subIndex", int(item.subindex)}, {"subParameterName", item.name}});
    }
    reply(call, 200, array);
}

// Reads one item of a record or array. Variable and item are looked up before the exchange, so a
// wrong name costs the sensor nothing.
void RestApi::subindexValue(const CallPointer &call)
{
    bool iodd = false;
    GatewaySensor *sensor = nullptr;
    if (!takeFormat(call, &iodd) || !(sensor = sensorOf(call, true))) {
        return;
    }
    ApiError error;
    VariableWrapper *variable = variableOf(sensor, call->arguments.value(1), &error);
    quint32 subindex = 0;
    Lookup lookup = Lookup::NotFound;
    if (!variable) {
        fail(call, error);
        return;
    }
    if (!findSubParameter(*sensor->model(), variable, call->arguments.value(2), &subindex,
                          &lookup)) {
        fail(call, lookup == Lookup::NotUnique ? ApiErrors::nameNotUnique()
                                               : ApiErrors::parameterNotFound());
        return;
    }
    if (!variable->isReadable()) {
        fail(call, ApiErrors::parameterAccess());
        return;
    }
    const QPointer<GatewaySensor> guard(sensor);
    const QPointer<VariableWrapper> target(variable);
    readSensor(sensor, variable, subindex,
               [this, call, iodd, guard, target, subindex](const SensorOutcome &out) {
                   if (!out.ok) {
                       failSensorCall(call, out);
                       return;
                   }
                   // Tested for both formats, unlike in parameterValue(), because the octets also
                   // depend on the variable: its record tells which part of the answer is the
                   // item.
                   if (!guard || !target || !guard->model()) {
                       fail(call, ApiErrors::notAccessible());
                       return;
                   }
                   if (iodd) {
                       reply(call, 200, valueJson(*guard->model(), *target, subindex, out.data));
                       return;
                   }
                   // A record read as a whole gives the item's field of it.
                   const VariableWrapper::Record *record = target->findBySubindex(subindex);
                   // With a bit offset of 4 and a length of 8, the octets 0x12 0x34 give 0x23. An
                   // answer to a real subindex access holds just the item and is passed on as it
                   // came.
                   const QByteArray bytes =
                       target->hasSubindexAccess() || !record
                           ? out.data
                           : fieldOf(out.data, record->bitOffset, record->bitLength);
                   reply(call, 200, QJsonObject{{"value", bytesJson(bytes)}});
               });
}

namespace {

// The octets a byte array or IODD value of the request stands for, for the variable
// (subindex 0) or one of its items; false with the error. The variable's stored value takes
// an IODD value.
bool payloadOf(const IOLinkWrapper &model, VariableWrapper *variable, quint32 subindex,
               const QJsonObject &body, QByteArray *payload, ApiError *error)
{
    // Three forms are told apart: octets, an object of items for a whole record, and a single
    // simple value. Octets are checked for their length and passed on without touching the stored
    // value.
    const QJsonValue value = body.value("value");
    // The first element decides: an array of numbers, or an empty one, is taken as octets, and any
    // other array falls through to the IODD forms.
    if (value.isArray() && (value.toArray().isEmpty() || value.toArray().first().isDouble())) {
        if (!bytesFromJson(value, payload, error)) {
            return false;
        }
        const VariableWrapper::Record *record = variable->findBySubindex(subindex);
        // A whole record or array must have the length of its complete payload, a simple value or
        // item its own. Where no record is found the length is 0, so that octets are refused.
        const quint32 length = subindex == 0 && isRecordOrArray(*variable)
                                   ? quint32(variable->toWholePayload().size())
                                   : (record ? record->byteLength : 0);
        // A text may be shorter than its declared length, but not longer: for 16 octets, 5 are
        // accepted and 17 refused. Other types need the exact length.
        const bool isText = record && record->type == StringCode;
        if (quint32(payload->size()) > length || (!isText && quint32(payload->size()) != length)) {
            *error = ApiErrors::outOfBounds();
            return false;
        }
        return true;
    }
    if (subindex == 0 && isRecordOrArray(*variable)) {
        // A record by its items: {"value": {"Item": {"value": ...}}}.
        if (!value.isObject()) {
            *error = value.isUndefined() ? ApiErrors::jsonValue() : ApiErrors::jsonType();
            return false;
        }
        // An array as a whole is not taken in the IODD form; the client can send its octets
        // instead.
        if (variable->getVariable()->datatype.typeName.contains(QLatin1String("Array"))) {
            *error = ApiErrors::ioddFeature();
            return false;
        }
        const QJsonObject items = value.toObject();
        // Each item is converted and checked before the first one is stored, so an unknown name or
        // a wrong value leaves the variable as it was.
        QList<QPair<quint32, QVariant>> values;
        for (auto item = items.begin(); item != items.end(); ++item) {
            quint32 itemSubindex = 0;
            Lookup lookup = Lookup::NotFound;
            if (!findSubParameter(model, variable, item.key(), &itemSubindex, &lookup)) {
                *error = ApiErrors::jsonValue();
                return false;
            }
            QVariant converted;
            const QJsonValue given =
                item.value().isObject() ? item.value().toObject().value("value") : item.value();
            if (!valueFromJson(model, *variable, itemSubindex, given, &converted, error)) {
                return false;
            }
            values.append({itemSubindex, converted});
        }
        // Items the object leaves out go into the payload with the value the variable holds at
        // this point.
        for (const auto &item : values) {
            variable->setValue(item.second, item.first);
        }
        *payload = variable->toWholePayload();
        return true;
    }
    if (value.isUndefined()) {
        *error = ApiErrors::jsonValue();
        return false;
    }
    QVariant converted;
    if (!valueFromJson(model, *variable, subindex, value, &converted, error)) {
        return false;
    }
    // The value is stored first, because the payload is then made from the variable. For an item
    // without subindex access that is the whole record around it, otherwise just the value.
    variable->setValue(converted, subindex);
    *payload = variable->hasSubindexAccess() || subindex == 0 ? variable->toByteArray(subindex)
                                                              : variable->toWholePayload();
    return true;
}

} // namespace

// Writes a whole variable. Checks and conversion come before the exchange, so the sensor sees
// nothing of a refused request; 204 follows when the sensor has accepted the value.
void RestApi::setParameterValue(const CallPointer &call)
{
    GatewaySensor *sensor = sensorOf(call, true);
    if (!sensor) {
        return;
    }
    ApiError error;
    VariableWrapper *variable = variableOf(sensor, call->arguments.value(1), &error);
    QJsonObject body;
    QByteArray payload;
    if (!variable) {
        fail(call, error);
    } else if (!variable->isWritable()) {
        fail(call, ApiErrors::parameterAccess());
    } else if (!bodyObject(call->request.body, &body, &error) ||
               !payloadOf(*sensor->model(), variable, 0, body, &payload, &error)) {
        fail(call, error);
    } else {
        writeSensor(sensor, variable, 0, payload, [this, call](const SensorOutcome &out) {
            out.ok ? reply(call, 204, QJsonValue(QJsonValue::Undefined))
                   : failSensorCall(call, out);
        });
    }
}

// Writes one item. With subindex access it goes out alone; otherwise the record is read, the item
// replaced in it and the whole written back, which takes two exchanges.
void RestApi::setSubindexValue(const CallPointer &call)
{
    GatewaySensor *sensor = sensorOf(call, true);
    if (!sensor) {
        return;
    }
    ApiError error;
    VariableWrapper *variable = variableOf(sensor, call->arguments.value(1), &error);
    quint32 subindex = 0;
    Lookup lookup = Lookup::NotFound;
    QJsonObject body;
    if (!variable) {
        fail(call, error);
        return;
    }
    if (!findSubParameter(*sensor->model(), variable, call->arguments.value(2), &subindex,
                          &lookup)) {
        fail(call, lookup == Lookup::NotUnique ? ApiErrors::nameNotUnique()
                                               : ApiErrors::parameterNotFound());
        return;
    }
    if (!variable->isWritable()) {
        fail(call, ApiErrors::parameterAccess());
        return;
    }
    if (!bodyObject(call->request.body, &body, &error)) {
        fail(call, error);
        return;
    }
    const QPointer<GatewaySensor> guard(sensor);
    const QPointer<VariableWrapper> target(variable);
    // Runs at once or after the read, so it tests sensor, variable and model itself and captures
    // the body by value. The item's value is checked in here, too, in the second case after the
    // read.
    const auto write = [this, call, guard, target, subindex, body] {
        QByteArray payload;
        ApiError problem;
        if (!guard || !target || !guard->model()) {
            fail(call, ApiErrors::notAccessible());
            return;
        }
        const QJsonValue value = body.value("value");
        if (value.isArray() && !target->hasSubindexAccess()) {
            // The item's octets go into the record as it stands.
            QByteArray field;
            if (!bytesFromJson(value, &field, &problem)) {
                fail(call, problem);
                return;
            }
            target->setValueFromData(field, subindex, 0);
            // The whole record is sent, since the sensor does not take the item alone.
            payload = target->toWholePayload();
        } else if (!payloadOf(*guard->model(), target, subindex, body, &payload, &problem)) {
            fail(call, problem);
            return;
        }
        writeSensor(guard, target, subindex, payload, [this, call](const SensorOutcome &out) {
            out.ok ? reply(call, 204, QJsonValue(QJsonValue::Undefined))
                   : failSensorCall(call, out);
        });
    };
    // No read is needed here: the sensor replaces the item itself and leaves the others alone.
    if (variable->hasSubindexAccess()) {
        write();
        return;
    }
    // Without subindex access the whole record is written, the other items as the sensor has
    // them now.
    readSensor(sensor, variable, 0, [this, call, write](const SensorOutcome &out) {
        // A failed read ends the call, because writing then could overwrite the other items with
        // outdated values.
        out.ok ? write() : failSensorCall(call, out);
    });
}

void RestApi::deviceEvents(const CallPointer &call)
{
    // No model is needed, so the events of a sensor that is offline can still be read, which is
    // when they matter.
    GatewaySensor *sensor = sensorOf(call, false);
    if (!sensor) {
        return;
    }
    bool topOk = true;
    bool bottomOk = true;
    const int top = call->query.value(QStringLiteral("top"), "0").toInt(&topOk);
    const int bottom = call->query.value(QStringLiteral("bottom"), "0").toInt(&bottomOk);
    // The same rules as in gatewayEvents(): a 0 that was sent, a negative number and top together
    // with bottom are refused.
    if (!topOk || !bottomOk || top < 0 || bottom < 0 || (top > 0 && bottom > 0) ||
        (call->query.contains("top") && top == 0) ||
        (call->query.contains("bottom") && bottom == 0)) {
        fail(call, ApiErrors::queryValue());
        return;
    }
    QList<GatewayEvent> events;
    for (const GatewayEvent &event : m_fleet->history().events()) {
        if (event.origin == GatewayEvent::Device && event.masterNumber == sensor->masterNumber()) {
            events.append(event);
        }
    }
    reply(call, 200, eventsJson(events, top, bottom));
}

namespace {

// One entry of a block request, from its check to its result. The list of them keeps the order of
// the request, and so does the answer.
struct BlockItem
{
    // Sent back as the client wrote it, so that it can match results to its entries.
    QJsonObject identifier;
    QPointer<VariableWrapper> variable;
    quint32 subindex = 0;
    // Made while the request is checked, so that a value that does not fit is refused before the
    // sensor has received anything. Stays empty for a read.
    QByteArray payload;
    QJsonObject result;
};

// The state of a block request across its exchanges. The callbacks share one instance, and the
// exchanges follow one another, so no two of them change it at once.
struct BlockRun
{
    bool write = false;
    bool iodd = false;
    // True while a start command needs its end or break; stays false for reads and for sensors
    // that do not offer the commands.
    bool bracketed = false;
    bool anyFailed = false;
    // The position of the next item to exchange; when it reaches the number of items, the block is
    // finished.
    int next = 0;
    QList<BlockItem> items;
};

// Whether the sensor's IODD offers the block download commands.
bool offersBlockDownload(const IOLinkWrapper &model)
{
    for (VariableWrapper *variable : model.getVariableWrappers()) {
        if (variable->getIndex() != SystemCommandIndex) {
            continue;
        }
        bool start = false;
        bool end = false;
        for (const SingleValueEntry *value : variable->getVariable()->datatype.singleValues) {
            start = start || value->value.value.uinteger == quint32(ParamDownloadStart);
            end = end || value->value.value.uinteger == quint32(ParamDownloadEnd);
        }
        // Both commands are needed, as a block that is started must also be ended. Without them
        // the items are written one by one without a bracket.
        return start && end;
    }
    return false;
}

VariableWrapper *systemCommandOf(const IOLinkWrapper &model)
{
    for (VariableWrapper *variable : model.getVariableWrappers()) {
        if (variable->getIndex() == SystemCommandIndex) {
            return variable;
        }
    }
    return nullptr;
}

} // namespace

// Reads or writes a list of parameters in one request. The list is checked as a whole, then one
// exchange starts the next from its callback. An item that fails does not stop the others: the
// call answers 200 with a result for each item.
void RestApi::blockParameterization(const CallPointer &call)
{
    bool iodd = false;
    GatewaySensor *sensor = nullptr;
    if (!takeFormat(call, &iodd) || !(sensor = sensorOf(call, true))) {
        return;
    }
    QJsonObject body;
    ApiError error;
    if (!bodyObject(call->request.body, &body, &error)) {
        fail(call, error);
        return;
    }
    const QString direction = body.value("direction").toString();
    const QJsonValue list = body.value("parameters");
    // Members that are there but of the wrong type and members that are missing give different
    // errors.
    if (!body.value("direction").isString() || !list.isArray()) {
        fail(call, body.contains("direction") && body.contains("parameters")
                       ? ApiErrors::jsonType()
                       : ApiErrors::jsonValue());
        return;
    }
    if (direction != "READ" && direction != "WRITE") {
        fail(call, ApiErrors::enumerationValue());
        return;
    }
    auto run = std::make_shared<BlockRun>();
    run->write = direction == "WRITE";
    run->iodd = iodd;
    // The route is marked Own, so handle() let the call through; without this test a client could
    // write with writes switched off.
    if (run->write && !m_options.allowWrites) {
        fail(call, ApiErrors::permissionDenied());
        return;
    }
    if (list.toArray().isEmpty()) {
        fail(call, ApiErrors::jsonValue());
        return;
    }
    IOLinkWrapper &model = *sensor->model();
    // Every identifier and value is checked before the first exchange.
    for (const QJsonValue &entry : list.toArray()) {
        const QJsonObject identifier = entry.toObject().value("identifier").toObject();
        BlockItem item;
        item.identifier = identifier;
        QString ident;
        QString subIdent;
        // The index wins when both index and name are given. toInt(-1) turns a number that is not
        // whole into -1 instead of cutting it to a neighbouring index.
        if (identifier.value("index").isDouble()) {
            ident = QString::number(identifier.value("index").toInt(-1));
            if (identifier.contains("subIndex")) {
                subIdent = QString::number(identifier.value("subIndex").toInt(-1));
            }
        } else if (identifier.value("parameterName").isString()) {
            ident = identifier.value("parameterName").toString();
            subIdent = identifier.value("subParameterName").toString();
        } else {
            fail(call, ApiErrors::jsonValue());
            return;
        }
        VariableWrapper *variable = variableOf(sensor, ident, &error);
        Lookup lookup = Lookup::NotFound;
        if (!variable) {
            fail(call, error);
            return;
        }
        // No subindex and subindex 0 both mean the whole variable, so item.subindex keeps its 0.
        if (!subIdent.isEmpty() && subIdent != "0" &&
            !findSubParameter(model, variable, subIdent, &item.subindex, &lookup)) {
            fail(call, lookup == Lookup::NotUnique ? ApiErrors::nameNotUnique()
                                                   : ApiErrors::parameterNotFound());
            return;
        }
        if (run->write ? !variable->isWritable() : !variable->isReadable()) {
            fail(call, ApiErrors::parameterAccess());
            return;
        }
        // Items of records without subindex access are read and written with their record.
        if (item.subindex != 0 && !variable->hasSubindexAccess()) {
            fail(call, ApiErrors::parameterAccess());
            return;
        }
        if (run->write &&
            !payloadOf(model, variable, item.subindex, entry.toObject().value("content").toObject(),
                       &item.payload, &error)) {
            fail(call, error);
            return;
        }
        item.variable = variable;
        run->items.append(item);
    }
    // Reads need no bracket, as they change nothing in the sensor.
    run->bracketed = run->write && offersBlockDownload(model);
    const QPointer<GatewaySensor> guard(sensor);
    // The function is created empty and filled below, as its callbacks have to refer to it. It
    // lives on the heap since this method returns long before the last exchange.
    auto step = std::make_shared<std::function<void()>>();
    const auto finish = [this, call, run] {
        QJsonArray results;
        for (const BlockItem &item : run->items) {
            results.append(QJsonObject{{"identifier", item.identifier}, {"result", item.result}});
        }
        reply(call, 200, results);
    };
    // If the function held a strong pointer to itself, the count would not reach 0 and it would
    // stay in memory together with the call and the run.
    const std::weak_ptr<std::function<void()>> weakStep = step;
    // Each exchange's answer holds the next step; the step itself holds only a weak one.
    *step = [this, call, run, guard, weakStep, finish] {
        // Yields a pointer, as whoever calls the step holds a strong one. The callback below takes
        // it over and keeps the step alive during the exchange.
        const std::shared_ptr<std::function<void()>> step = weakStep.lock();
        if (!guard || !guard->model()) {
            fail(call, ApiErrors::notAccessible());
            return;
        }
        // Looked up anew for each step, since the model may have changed between exchanges.
        VariableWrapper *command = systemCommandOf(*guard->model());
        if (run->next == run->items.size()) {
            if (!run->bracketed || !command) {
                finish();
                return;
            }
            // A failed item breaks the block off, so that the sensor keeps its parameters.
            const char end = run->anyFailed ? ParamBreak : ParamDownloadEnd;
            // The outcome of the closing command does not change the answer: finish() runs either
            // way with the results of the items.
            run->bracketed = false;
            writeSensor(guard, command, 0, QByteArray(1, end),
                        [finish](const SensorOutcome &) { finish(); });
            return;
        }
        // next moves on before the exchange starts, because the callback may run within the call
        // when there is no communication handler.
        BlockItem &item = run->items[run->next++];
        if (!item.variable) {
            fail(call, ApiErrors::notAccessible());
            return;
        }
        const QPointer<VariableWrapper> variable = item.variable;
        // Kept for the callback, which must store its result with this item although next already
        // points to the following one.
        const int position = run->next - 1;
        const auto done = [this, call, run, guard, step, variable,
                           position](const SensorOutcome &out) {
            BlockItem &done = run->items[position];
            // The failure is noted and the run goes on; anyFailed later turns the closing command
            // into a break. A code of 0 means that the error text held no ISDU error, hence "No
            // answer".
            if (!out.ok) {
                run->anyFailed = true;
                const quint16 code = MavroCommCommunicationHandler::isduErrorOf(out.errorText);
                done.result = QJsonObject{
                    {"parameterExchangeResult", "ERROR"},
                    {"iolinkError",
                     QJsonObject{{"code", int(code)},
                                 {"message", code ? QStringLiteral("ISDU error 0x%1")
                                                        .arg(code, 4, 16, QLatin1Char('0'))
                                                  : QStringLiteral("No answer")}}}};
            } else if (run->write) {
                done.result = QJsonObject{{"parameterExchangeResult", "WRITE_SUCCESS"}};
            } else {
                // The IODD form needs sensor, model and variable to be still there. If one has
                // gone, the octets are given instead, so that the value read is not lost.
                const QJsonObject content =
                    run->iodd && guard && guard->model() && variable
                        ? valueJson(*guard->model(), *variable, done.subindex, out.data)
                        : QJsonObject{{"value", bytesJson(out.data)}};
                done.result =
                    QJsonObject{{"parameterExchangeResult", "READ_SUCCESS"}, {"content", content}};
            }
            (*step)();
        };
        if (run->write) {
            writeSensor(guard, variable, item.subindex, item.payload, done);
        } else {
            readSensor(guard, variable, item.subindex, done);
        }
    };
    if (!run->bracketed) {
        (*step)();
        return;
    }
    // The first item is written after the sensor has accepted the start command. If it refuses,
    // the whole call fails and no item is sent.
    writeSensor(sensor, systemCommandOf(model), 0, QByteArray(1, ParamDownloadStart),
                [this, call, step, run](const SensorOutcome &out) {
                    if (!out.ok) {
                        failSensorCall(call, out);
                        run->items.clear();
                        return;
                    }
                    (*step)();
                });
}
