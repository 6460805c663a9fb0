#pragma once

#include <QJsonObject>
#include <QString>

// An error of the REST interface: the HTTP status and the error object of the body, with the
// code and message the interface defines for it.
struct ApiError
{
    int status = 500;
    int code = 101;
    QString message;
    // Set for a failed ISDU transfer: the sensor's ISDU error code and what it means.
    bool hasIolinkError = false;
    quint16 iolinkCode = 0;
    QString iolinkMessage;

    QJsonObject toJson() const;
};

// The errors this gateway gives, by the interface's codes.
namespace ApiErrors {

ApiError internal();                                 // 500 101
ApiError communication();                            // 500 102
ApiError notSupported();                             // 501 103
ApiError methodNotAllowed();                         // 405 103
ApiError ioddFeature();                              // 501 105
ApiError mqttFeature();                              // 501 106
ApiError permissionDenied();                         // 403 150
ApiError unauthenticated();                          // 401 151
ApiError jsonParsing();                              // 400 201
ApiError jsonValue();                                // 400 202
ApiError jsonType();                                 // 400 203
ApiError enumerationValue();                         // 400 204
ApiError outOfRange();                               // 400 205
ApiError outOfBounds();                              // 400 206
ApiError bodyTooLarge();                             // 413 206
ApiError noContent();                                // 400 208
ApiError resourceNotFound();                         // 404 301
ApiError masterNotFound();                           // 404 302
ApiError portNotFound();                             // 404 303
ApiError aliasNotFound();                            // 404 304
ApiError queryName();                                // 400 305
ApiError queryValue();                               // 400 306
ApiError notAccessible();                            // 404 308
ApiError parameterNotFound();                        // 404 309
ApiError parameterAccess();                          // 404 310
ApiError isdu(quint16 code, const QString &meaning); // 500 311 with the ISDU error
ApiError nameNotUnique();                            // 404 312
ApiError noOutput(int status);                       // 503, as 400 or 404
ApiError noIodd();                                   // 400 601

} // namespace ApiErrors
