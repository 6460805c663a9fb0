/*
 * Translates names and values between the IO-Link device model and the JSON of the REST interface.
 * Parameters and their subparameters get JSON names made unique by index or subindex, and the find
 * functions search those same lists by name or take a plain number. valueJson() turns what the
 * model holds into JSON with the scale and unit of the matching menu entry. valueFromJson() goes
 * the other way: it divides by the same scale and checks type and limits before it gives a value
 * in the model's type.
 */
#include "gateway/parametervalues.h"

#include "devicemodel/iolinkwrapper.h"
#include "gateway/sensorfleet.h"
#include "iodd/datatypekind.h"
#include "iodd/variable.h"
#include "menus/menuentry.h"
#include "variables/variablewrapper.h"

#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace ParameterValues {

namespace {

constexpr int MaxNameLength = 64;

// The cut comes before names are compared, so two long names that agree in their first 64
// characters count as shared and get their numbers. The appended number may make a name longer
// than 64.
QString nameOf(const IOLinkWrapper &model, const QString &textId)
{
    return SensorFleet::jsonName(model.translate(textId)).left(MaxNameLength);
}

// Makes shared names unique by appending the number (index or subindex) of each.
QList<Named> uniqueNames(QList<Named> named, const std::function<quint32(const Named &)> &number)
{
    // All names are counted before one is changed, so the first user of a shared name gets a
    // number as well. "Offset" at indexes 70 and 80 becomes "Offset_70" and "Offset_80", while a
    // single "Gain" stays as it is.
    QHash<QString, int> uses;
    for (const Named &entry : named) {
        ++uses[entry.name];
    }
    for (Named &entry : named) {
        if (uses.value(entry.name) > 1) {
            entry.name += QStringLiteral("_%1").arg(number(entry));
        }
    }
    return named;
}

// Finds ident among named: as a unique name, or as NAME_NUMBER.
const Named *findNamed(const QList<Named> &named, const QString &ident,
                       const std::function<quint32(const Named &)> &number, Lookup *lookup)
{
    // The first group is greedy, so only the last underscore splits off the number: "A_1_2" is
    // read as "A_1" with number 2.
    static const QRegularExpression numbered(QStringLiteral("^(.+)_(\\d+)$"));
    const QRegularExpressionMatch match = numbered.match(ident);
    const Named *found = nullptr;
    int matches = 0;
    for (const Named &entry : named) {
        // An exact name wins at once over the other readings of ident. The returned pointer points
        // into the caller's list and is valid only as long as that list.
        if (entry.name == ident) {
            *lookup = Lookup::Found;
            return &entry;
        }
        // A shared name without its number names several.
        if (entry.name.startsWith(ident + QLatin1Char('_')) &&
            entry.name.mid(ident.size() + 1).contains(QRegularExpression("^\\d+$"))) {
            ++matches;
        }
        // Lets a unique name be given with its number too: "Gain_90" finds "Gain" if its index is
        // 90, but not if it is 91.
        if (match.hasMatch() && number(entry) == match.captured(2).toUInt() &&
            (entry.name == match.captured(1) ||
             entry.name == match.captured(1) + QLatin1Char('_') + match.captured(2))) {
            found = &entry;
        }
    }
    // Without a hit, "Offset" is reported as not unique when both "Offset_70" and "Offset_80"
    // exist, since each raised the count of matches.
    if (found) {
        *lookup = Lookup::Found;
        return found;
    }
    *lookup = matches > 1 ? Lookup::NotUnique : Lookup::NotFound;
    return nullptr;
}

// Gives the first entry that shows exactly this index and subindex, or null when the menus have
// none. Callers then go on without scale and unit.
const MenuEntry *menuEntryOf(const IOLinkWrapper &model, quint32 index, quint32 subindex)
{
    for (const MenuEntry *entry : model.getMenuEntries()) {
        if (entry->getIndex() == index && entry->getSubindex() == subindex) {
            return entry;
        }
    }
    return nullptr;
}

double scaleOf(const MenuEntry *entry)
{
    // A missing entry or a scale of 0 counts as 1.0, because valueFromJson() divides by the
    // result.
    return entry && entry->getScale() != 0.0 ? entry->getScale() : 1.0;
}

// One simple value as JSON, scaled as its menu entry shows it.
QJsonValue simpleJson(quint32 type, const QVariant &value, double scale)
{
    // A value the model does not have becomes JSON null, as does a type outside the cases below.
    if (!value.isValid()) {
        return QJsonValue::Null;
    }
    switch (type) {
    case BooleanCode:
        return value.toBool();
    case UIntegerCode:
        // JSON numbers are doubles, so integers are exact up to 2^53. With a scale of 0.1 a raw
        // 235 is shown as 23.5.
        return scale == 1.0 ? double(value.toULongLong()) : double(value.toULongLong()) * scale;
    case IntegerCode:
        return scale == 1.0 ? double(value.toLongLong()) : double(value.toLongLong()) * scale;
    case Float32Code:
        return double(value.toFloat()) * scale;
    case StringCode:
        return value.toString();
    case OctetStringCode:
        return bytesJson(value.toByteArray());
    default:
        return QJsonValue::Null;
    }
}

bool isOctetString(const QString &typeName)
{
    // Only the beginning is compared, so type names with a suffix after it count as well.
    return typeName.startsWith(QLatin1String("OctetString"));
}

// The value with the abbreviation of its menu entry's unit code, for numbers.
QJsonObject entryJson(const IOLinkWrapper &model, const QJsonValue &value, const MenuEntry *entry,
                      quint32 type)
{
    QJsonObject object{{"value", value}};
    const QString unit = entry ? model.translateUnit(entry->getUnit()) : QString();
    // The "unit" key is left out, not set empty, when there is no unit text or the value is not a
    // number.
    if (!unit.isEmpty() && (type == UIntegerCode || type == IntegerCode || type == Float32Code)) {
        object.insert("unit", unit);
    }
    return object;
}

quint32 itemType(const VariableWrapper &variable, quint32 subindex)
{
    return variable.getType(subindex);
}

} // namespace

QList<Named> parameters(const IOLinkWrapper &model)
{
    QList<Named> named;
    for (VariableWrapper *variable : model.getVariableWrappers()) {
        named.append({nameOf(model, variable->getVariable()->nameTextId), variable, 0});
    }
    // The index serves as the number here, since each entry stands for a whole variable with
    // subindex 0.
    return uniqueNames(named, [](const Named &entry) { return entry.variable->getIndex(); });
}

VariableWrapper *findParameter(const IOLinkWrapper &model, const QString &ident, Lookup *lookup)
{
    bool isNumber = false;
    const uint index = ident.toUInt(&isNumber, 10);
    // An ident made of decimal digits is taken as an index and is not tried as a name afterwards.
    // Something like "0x46" is no decimal number and goes to the name search.
    if (isNumber) {
        for (VariableWrapper *variable : model.getVariableWrappers()) {
            if (variable->getIndex() == index) {
                *lookup = Lookup::Found;
                return variable;
            }
        }
        *lookup = Lookup::NotFound;
        return nullptr;
    }
    const QList<Named> named = parameters(model);
    const Named *found = findNamed(
        named, ident, [](const Named &entry) { return entry.variable->getIndex(); }, lookup);
    // The variable pointer is copied out because found points into the local list, which ends with
    // this function.
    return found ? found->variable : nullptr;
}

bool isRecordOrArray(const VariableWrapper &variable)
{
    return !variable.getVariable()->recordItems.isEmpty();
}

QList<Named> subParameters(const IOLinkWrapper &model, VariableWrapper *variable)
{
    QList<Named> named;
    // A simple variable has no parts, so the list is empty and every lookup of a subparameter in
    // it fails.
    if (!isRecordOrArray(*variable)) {
        return named;
    }
    const bool isArray =
        variable->getVariable()->datatype.typeName.contains(QLatin1String("Array"));
    for (const myRecordItem *item : variable->getVariable()->recordItems) {
        // Elements of arrays without subindex access have no subindex of their own.
        if (item->subindex == 0) {
            continue;
        }
        // Array elements are named by subindex, as in "element_3", and do not use the text of the
        // item.
        named.append({isArray ? QStringLiteral("element_%1").arg(item->subindex)
                              : nameOf(model, item->nameTextId),
                      variable, item->subindex});
    }
    return uniqueNames(named, [](const Named &entry) { return entry.subindex; });
}

bool findSubParameter(const IOLinkWrapper &model, VariableWrapper *variable, const QString &ident,
                      quint32 *subindex, Lookup *lookup)
{
    const QList<Named> named = subParameters(model, variable);
    bool isNumber = false;
    const uint number = ident.toUInt(&isNumber, 10);
    if (isNumber) {
        for (const Named &entry : named) {
            // Subindex 0 is not found here, because subParameters() leaves such items out. On
            // failure the caller's subindex stays untouched.
            if (entry.subindex == number) {
                *subindex = number;
                *lookup = Lookup::Found;
                return true;
            }
        }
        *lookup = Lookup::NotFound;
        return false;
    }
    const Named *found = findNamed(
        named, ident, [](const Named &entry) { return entry.subindex; }, lookup);
    if (found) {
        *subindex = found->subindex;
    }
    return found;
}

// Cuts a bit field out of a big-endian payload, counting bits from the lowest bit of the last
// byte, and returns it right-aligned. From the bytes 12 34 (hex), offset 4 and length 8 give 23:
// the upper half of 34 becomes the lower half of the result, the lower half of 12 the upper.
QByteArray fieldOf(const QByteArray &payload, quint32 bitOffset, quint32 bitLength)
{
    // The length is rounded up to whole bytes, so 12 bits take 2 bytes and the top 4 bits stay
    // zero.
    QByteArray field(int((bitLength + 7) / 8), '\0');
    const quint64 available = quint64(payload.size()) * 8;
    for (quint32 bit = 0; bit < bitLength; ++bit) {
        // Added in 64 bits so that a large offset cannot wrap round to a valid position. Bits
        // beyond the payload stay zero.
        const quint64 from = quint64(bitOffset) + bit;
        if (from >= available) {
            break;
        }
        const char source = payload.at(payload.size() - 1 - int(from / 8));
        if (source & (1 << (from % 8))) {
            const int target = field.size() - 1 - int(bit / 8);
            field[target] = char(field.at(target) | (1 << (bit % 8)));
        }
    }
    return field;
}

QJsonArray bytesJson(const QByteArray &bytes)
{
    QJsonArray array;
    for (const char byte : bytes) {
        // char may be signed, so without the cast the byte FF (hex) could come out as -1 and not
        // 255.
        array.append(int(quint8(byte)));
    }
    return array;
}

bool bytesFromJson(const QJsonValue &json, QByteArray *bytes, ApiError *error)
{
    if (!json.isArray()) {
        *error = ApiErrors::jsonType();
        return false;
    }
    bytes->clear();
    for (const QJsonValue &element : json.toArray()) {
        const double number = element.toDouble(-1);
        // The type is checked before the range: "7" and 1.5 are type errors, while 256 and -1 are
        // out of range. On failure bytes may already hold the elements before the bad one.
        if (!element.isDouble() || number != std::floor(number)) {
            *error = ApiErrors::jsonType();
            return false;
        }
        if (number < 0 || number > 255) {
            *error = ApiErrors::outOfRange();
            return false;
        }
        bytes->append(char(quint8(number)));
    }
    return true;
}

// Takes decoded values from the model and uses raw only for octet strings, so both must come from
// the same reading. Subindex 0 asks for the whole variable; another one gives a single item of a
// record or array.
QJsonObject valueJson(const IOLinkWrapper &model, const VariableWrapper &variable, quint32 subindex,
                      const QByteArray &raw)
{
    const Variable *resolved = variable.getVariable();
    const quint32 index = variable.getIndex();
    if (!isRecordOrArray(variable)) {
        const MenuEntry *entry = menuEntryOf(model, index, 0);
        // An octet string variable is kept as text by the model; the interface shows octets.
        if (isOctetString(resolved->datatype.typeName)) {
            return QJsonObject{{"value", bytesJson(raw)}};
        }
        const quint32 type = itemType(variable, 0);
        return entryJson(model, simpleJson(type, variable.getValue(0), scaleOf(entry)), entry,
                         type);
    }
    if (subindex != 0) {
        const MenuEntry *entry = menuEntryOf(model, index, subindex);
        const quint32 type = itemType(variable, subindex);
        return entryJson(model, simpleJson(type, variable.getValue(subindex), scaleOf(entry)),
                         entry, type);
    }
    if (resolved->datatype.typeName.contains(QLatin1String("Array"))) {
        QJsonArray elements;
        // The first item's type and length are used for all elements.
        const myRecordItem *first = resolved->recordItems.first();
        // Octet string elements as the sensor sent them, one after the other.
        if (isOctetString(first->datatype.typeName) && first->datatype.fixedLength > 0) {
            const int length = int(first->datatype.fixedLength);
            // Only whole elements are taken: 10 bytes with length 4 give two elements, and the
            // last 2 bytes are left out. The check for a length above 0 keeps this loop from
            // standing still.
            for (int offset = 0; offset + length <= raw.size(); offset += length) {
                elements.append(bytesJson(raw.mid(offset, length)));
            }
            return QJsonObject{{"value", elements}};
        }
        for (const myRecordItem *item : resolved->recordItems) {
            elements.append(simpleJson(itemType(variable, item->subindex),
                                       variable.getValue(item->subindex), 1.0));
        }
        return QJsonObject{{"value", elements}};
    }
    QJsonObject items;
    // The cast is needed because Named holds a pointer that is not const; the variable is only
    // read here.
    VariableWrapper &writable = const_cast<VariableWrapper &>(variable);
    for (const Named &item : subParameters(model, &writable)) {
        const MenuEntry *entry = menuEntryOf(model, index, item.subindex);
        const quint32 type = itemType(variable, item.subindex);
        // The names are keys of a JSON object, so they must be unique, or one item would replace
        // another.
        items.insert(item.name,
                     entryJson(model,
                               simpleJson(type, variable.getValue(item.subindex), scaleOf(entry)),
                               entry, type));
    }
    return QJsonObject{{"value", items}};
}

bool valueFromJson(const IOLinkWrapper &model, const VariableWrapper &variable, quint32 subindex,
                   const QJsonValue &json, QVariant *value, ApiError *error)
{
    // The record supplies the type and the size limits. Without one for this subindex nothing can
    // be converted, and the parameter counts as not found.
    const VariableWrapper::Record *record = variable.findBySubindex(subindex);
    if (!record) {
        *error = ApiErrors::parameterNotFound();
        return false;
    }
    const quint32 type = record->type;
    const double scale = scaleOf(menuEntryOf(model, variable.getIndex(), subindex));
    const quint32 bits = qMin<quint32>(record->bitLength, 64);
    // A case whose JSON type does not fit leaves the switch by break and ends in the shared type
    // error below. The other failures set their own error and return.
    switch (type) {
    case BooleanCode:
        if (!json.isBool()) {
            break;
        }
        *value = json.toBool();
        return true;
    case UIntegerCode:
    case IntegerCode: {
        if (!json.isDouble()) {
            break;
        }
        const double number = json.toDouble() / scale;
        const double whole = std::round(number);
        // Dividing by a scale such as 0.1 can miss the whole number slightly, so a small deviation
        // is accepted. With that scale 23.5 gives 235, while 23.54 gives 235.4 and is refused as a
        // value the sensor cannot hold.
        if (std::fabs(number - whole) > 1e-6 * std::max(1.0, std::fabs(whole))) {
            *error = ApiErrors::jsonValue();
            return false;
        }
        // For 8 bits the range is 0 to 255 unsigned and -128 to 127 signed. It applies to the raw
        // number after the division, not to the scaled one of the request.
        const double low = type == UIntegerCode ? 0.0 : -std::ldexp(1.0, int(bits) - 1);
        const double high = type == UIntegerCode ? std::ldexp(1.0, int(bits)) - 1
                                                 : std::ldexp(1.0, int(bits) - 1) - 1;
        if (bits == 0 || whole < low || whole > high) {
            *error = ApiErrors::outOfRange();
            return false;
        }
        *value = type == UIntegerCode ? QVariant(qulonglong(whole)) : QVariant(qlonglong(whole));
        return true;
    }
    case Float32Code:
        if (!json.isDouble()) {
            break;
        }
        // Tested as a double before the narrowing, because converting a number beyond the range of
        // float is undefined.
        if (std::fabs(json.toDouble() / scale) > 3.4028234663852886e38) {
            *error = ApiErrors::outOfRange();
            return false;
        }
        *value = float(json.toDouble() / scale);
        return true;
    case StringCode: {
        if (!json.isString()) {
            break;
        }
        const QByteArray text = json.toString().toUtf8();
        // The limit counts UTF-8 bytes, not characters: "Zoë1" has 4 characters but 5 bytes and
        // does not fit into 4. A byteLength of 0 sets no limit.
        if (record->byteLength != 0 && quint32(text.size()) > record->byteLength) {
            *error = ApiErrors::outOfBounds();
            return false;
        }
        *value = json.toString();
        return true;
    }
    case OctetStringCode: {
        QByteArray bytes;
        // bytesFromJson() has already set the fitting error when it fails, so it is passed on
        // unchanged.
        if (!bytesFromJson(json, &bytes, error)) {
            return false;
        }
        *value = bytes;
        return true;
    }
    default:
        *error = ApiErrors::ioddFeature();
        return false;
    }
    *error = ApiErrors::jsonType();
    return false;
}

} // namespace ParameterValues
