#include "gateway/apierror.h"

QJsonObject ApiError::toJson() const
{
    QJsonObject object{{"code", code}, {"message", message}};
    if (hasIolinkError) {
        object.insert("iolinkError",
                      QJsonObject{{"code", int(iolinkCode)}, {"message", iolinkMessage}});
    }
    return object;
}

namespace ApiErrors {

namespace {

ApiError make(int status, int code, const char *message)
{
    ApiError error;
    error.status = status;
    error.code = code;
    error.message = QString::fromLatin1(message);
    return error;
}

} // namespace

// The messages are the interface's own texts for its codes: clients may compare them.
ApiError internal()
{
    return make(500, 101, "Internal server error");
}
ApiError communication()
{
    return make(500, 102, "Internal communication error");
}
ApiError notSupported()
{
    return make(501, 103, "Operation not supported");
}
ApiError methodNotAllowed()
{
    return make(405, 103, "Operation not supported");
}
ApiError ioddFeature()
{
    return make(501, 105, "IODD feature not supported");
}
ApiError mqttFeature()
{
    return make(501, 106, "MQTT feature not supported");
}
ApiError permissionDenied()
{
    return make(403, 150, "Permission denied");
}
ApiError unauthenticated()
{
    return make(401, 151, "Authentication information is missing or invalid");
}
ApiError jsonParsing()
{
    return make(400, 201, "JSON parsing failed");
}
ApiError jsonValue()
{
    return make(400, 202, "JSON data value invalid");
}
ApiError jsonType()
{
    return make(400, 203, "JSON data type invalid");
}
ApiError enumerationValue()
{
    return make(400, 204, "Enumeration value unknown");
}
ApiError outOfRange()
{
    return make(400, 205, "JSON data value out of range");
}
ApiError outOfBounds()
{
    return make(400, 206, "JSON data value out of bounds");
}
ApiError bodyTooLarge()
{
    return make(413, 206, "JSON data value out of bounds");
}
ApiError noContent()
{
    return make(400, 208, "POST request without content");
}
ApiError resourceNotFound()
{
    return make(404, 301, "Resource not found");
}
ApiError masterNotFound()
{
    return make(404, 302, "masterNumber not found");
}
ApiError portNotFound()
{
    return make(404, 303, "portNumber not found");
}
ApiError aliasNotFound()
{
    return make(404, 304, "deviceAlias not found");
}
ApiError queryName()
{
    return make(400, 305, "Query parameter name invalid");
}
ApiError queryValue()
{
    return make(400, 306, "Query parameter value invalid");
}
ApiError notAccessible()
{
    return make(404, 308, "IO-Link Device is not accessible");
}
ApiError parameterNotFound()
{
    return make(404, 309, "IO-Link parameter not found");
}
ApiError parameterAccess()
{
    return make(404, 310, "IO-Link parameter access not supported by the device");
}
ApiError isdu(quint16 code, const QString &meaning)
{
    ApiError error = make(500, 311, "IO-Link parameter access error");
    error.hasIolinkError = true;
    error.iolinkCode = code;
    error.iolinkMessage = meaning;
    return error;
}
ApiError nameNotUnique()
{
    return make(404, 312, "IO-Link parameter name is not unique");
}
ApiError noOutput(int status)
{
    return make(status, 503, "IO-Link Device has no output process data");
}
ApiError noIodd()
{
    return make(400, 601, "IODD (representation) for this IO-Link device is not available");
}

} // namespace ApiErrors
