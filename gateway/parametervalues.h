#pragma once

#include "gateway/apierror.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

class IOLinkWrapper;
class VariableWrapper;

// The parameters of a device model as the interface names and shows them.
namespace ParameterValues {

struct Named
{
    QString name;
    VariableWrapper *variable = nullptr;
    quint32 subindex = 0;
};

enum class Lookup
{
    Found,
    NotFound,
    NotUnique
};

// Every variable of the model under its name: the IODD name in the model's language, as a
// JSON name (SensorFleet::jsonName), at most 64 characters; a name that several variables share
// gets each one's index appended (NAME_INDEX).
QList<Named> parameters(const IOLinkWrapper &model);
// The variable an index (decimal) or name names; NAME_INDEX always names the variable with
// that index and name.
VariableWrapper *findParameter(const IOLinkWrapper &model, const QString &ident, Lookup *lookup);

// The items of a record (by their names) or the elements of an array (element_N) that can be
// addressed by subindex.
QList<Named> subParameters(const IOLinkWrapper &model, VariableWrapper *variable);
bool findSubParameter(const IOLinkWrapper &model, VariableWrapper *variable, const QString &ident,
                      quint32 *subindex, Lookup *lookup);

bool isRecordOrArray(const VariableWrapper &variable);

// The octets of a field of a payload (bit offset 0 is the last octet's lowest bit), right
// aligned in as many octets as the field needs.
QByteArray fieldOf(const QByteArray &payload, quint32 bitOffset, quint32 bitLength);

QJsonArray bytesJson(const QByteArray &bytes);
// A JSON array of octets (integers 0 to 255); false with the error for anything else.
bool bytesFromJson(const QJsonValue &json, QByteArray *bytes, ApiError *error);

// The value of a variable (subindex 0: all of it) or of one item, in the interface's IODD
// form: {"value": ...} with "unit" where the menus show one; a record's value is an object
// of its items, an array's a JSON array. raw is the payload the value was read from.
QJsonObject valueJson(const IOLinkWrapper &model, const VariableWrapper &variable, quint32 subindex,
                      const QByteArray &raw);
// A JSON value for one simple value (the variable's or an item's), checked against its
// datatype and length, unscaled as the menus scale it; false with the error.
bool valueFromJson(const IOLinkWrapper &model, const VariableWrapper &variable, quint32 subindex,
                   const QJsonValue &json, QVariant *value, ApiError *error);

} // namespace ParameterValues
