#pragma once

#include <QJsonObject>

class IoddStamp;

// The stamp of an IODD file as scan and show print it: "stamp" (intact, line-ends-changed,
// modified or none), "stampCrc" with the stored and the computed sum (null where there is
// none) and "stampChecker" with the checker's name and version (null without a Checker).
void insertStampJson(QJsonObject &object, const IoddStamp &stamp);
