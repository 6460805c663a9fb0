#pragma once

// What each answer of the REST interface must hold: our own tables of the shapes the
// interface's description gives (required members, types, ranges, lengths, enumerations), and
// a check that lists every place where an answer differs from its shape.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct Shape
{
    enum Kind
    {
        Any,
        Object,
        Array,
        String,
        Integer,
        Number,
        Boolean,
        // A byte array, an IODD value (boolean, number, string) or an object of IODD items.
        ParameterValue,
    };
    Kind kind = Any;
    QStringList required;
    std::map<QString, std::shared_ptr<Shape>> members;
    // Members not listed must have this shape (an object of IODD items).
    std::shared_ptr<Shape> others;
    std::shared_ptr<Shape> items;
    QStringList choices;
    bool hasMinimum = false;
    double minimum = 0;
    bool hasMaximum = false;
    double maximum = 0;
    int minLength = -1;
    int maxLength = -1;
    QString pattern;
    int minItems = -1;
};

using ShapePointer = std::shared_ptr<Shape>;

inline ShapePointer kind(Shape::Kind k)
{
    auto shape = std::make_shared<Shape>();
    shape->kind = k;
    return shape;
}

inline ShapePointer text(int minLength = -1, int maxLength = -1, const QString &pattern = {})
{
    ShapePointer shape = kind(Shape::String);
    shape->minLength = minLength;
    shape->maxLength = maxLength;
    shape->pattern = pattern;
    return shape;
}

inline ShapePointer oneOf(const QStringList &choices)
{
    ShapePointer shape = kind(Shape::String);
    shape->choices = choices;
    return shape;
}

inline ShapePointer integer(double minimum, double maximum)
{
    ShapePointer shape = kind(Shape::Integer);
    shape->hasMinimum = true;
    shape->minimum = minimum;
    shape->hasMaximum = maximum >= minimum;
    shape->maximum = maximum;
    return shape;
}

inline ShapePointer arrayOf(const ShapePointer &items, int minItems = -1)
{
    ShapePointer shape = kind(Shape::Array);
    shape->items = items;
    shape->minItems = minItems;
    return shape;
}

struct Member
{
    QString name;
    ShapePointer shape;
    bool required;
};

inline ShapePointer object(const std::vector<Member> &members)
{
    ShapePointer shape = kind(Shape::Object);
    for (const Member &member : members) {
        shape->members[member.name] = member.shape;
        if (member.required) {
            shape->required << member.name;
        }
    }
    return shape;
}

inline QStringList checkShape(const QJsonValue &value, const Shape &shape, const QString &at)
{
    QStringList problems;
    const auto problem = [&](const QString &what) { problems << at + ": " + what; };
    switch (shape.kind) {
    case Shape::Any:
        return problems;
    case Shape::ParameterValue:
        if (!(value.isArray() || value.isBool() || value.isDouble() || value.isString() ||
              value.isObject())) {
            problem("not a parameter value");
        }
        if (value.isArray()) {
            for (const QJsonValue &element : value.toArray()) {
                // Arrays of an IODD format may hold values other than octets, octet strings
                // among them.
                bool simple = element.isDouble() || element.isBool() || element.isString();
                for (const QJsonValue &octet : element.toArray()) {
                    simple = simple ||
                             (octet.isDouble() && octet.toDouble() >= 0 && octet.toDouble() <= 255);
                }
                if (!simple && !(element.isArray() && element.toArray().isEmpty())) {
                    problem("array element not a simple value");
                }
            }
        }
        if (value.isObject()) {
            const QJsonObject items = value.toObject();
            for (auto entry = items.constBegin(); entry != items.constEnd(); ++entry) {
                const QJsonObject item = entry.value().toObject();
                if (!entry.value().isObject() || !item.contains("value") ||
                    !(item.value("value").isBool() || item.value("value").isDouble() ||
                      item.value("value").isString() || item.value("value").isArray())) {
                    problem(entry.key() + " not an entry with a simple value");
                }
                if (item.contains("unit") && !item.value("unit").isString()) {
                    problem(entry.key() + " unit not a string");
                }
            }
            if (items.isEmpty() || items.size() > 255) {
                problem("an object of 1 to 255 items expected");
            }
        }
        return problems;
    case Shape::Object: {
        if (!value.isObject()) {
            problem("object expected");
            return problems;
        }
        const QJsonObject object = value.toObject();
        for (const QString &name : shape.required) {
            if (!object.contains(name)) {
                problem("required " + name + " missing");
            }
        }
        for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
            const auto known = shape.members.find(member.key());
            const ShapePointer inner = known != shape.members.end() ? known->second : shape.others;
            if (inner) {
                problems << checkShape(member.value(), *inner, at + '.' + member.key());
            }
        }
        return problems;
    }
    case Shape::Array: {
        if (!value.isArray()) {
            problem("array expected");
            return problems;
        }
        const QJsonArray array = value.toArray();
        if (shape.minItems >= 0 && array.size() < shape.minItems) {
            problem(QStringLiteral("at least %1 items expected").arg(shape.minItems));
        }
        for (int i = 0; i < array.size(); ++i) {
            problems << checkShape(array.at(i), *shape.items, at + QStringLiteral("[%1]").arg(i));
        }
        return problems;
    }
    case Shape::String: {
        if (!value.isString()) {
            problem("string expected");
            return problems;
        }
        const QString string = value.toString();
        if (!shape.choices.isEmpty() && !shape.choices.contains(string)) {
            problem("\"" + string + "\" not one of " + shape.choices.join(','));
        }
        if ((shape.minLength >= 0 && string.size() < shape.minLength) ||
            (shape.maxLength >= 0 && string.size() > shape.maxLength)) {
            problem("length " + QString::number(string.size()) + " out of bounds");
        }
        if (!shape.pattern.isEmpty() &&
            !QRegularExpression(shape.pattern).match(string).hasMatch()) {
            problem("\"" + string + "\" does not match " + shape.pattern);
        }
        return problems;
    }
    case Shape::Integer:
    case Shape::Number: {
        if (!value.isDouble()) {
            problem("number expected");
            return problems;
        }
        const double number = value.toDouble();
        if (shape.kind == Shape::Integer && number != double(qint64(number))) {
            problem("integer expected");
        }
        if ((shape.hasMinimum && number < shape.minimum) ||
            (shape.hasMaximum && number > shape.maximum)) {
            problem(QString::number(number) + " out of range");
        }
        return problems;
    }
    case Shape::Boolean:
        if (!value.isBool()) {
            problem("boolean expected");
        }
        return problems;
    }
    return problems;
}

// The shapes of the answers, by the name the tests use.
namespace Shapes {

inline const QString aliasPattern = QStringLiteral("^[a-zA-Z0-9_]{1,32}$");
inline const QStringList portStates{"COMMUNICATION_LOST", "DEACTIVATED",   "INCORRECT_DEVICE",
                                    "DEVICE_STARTING",    "DEVICE_ONLINE", "DIGITAL_INPUT_C/Q",
                                    "DIGITAL_OUTPUT_C/Q", "NOT_AVAILABLE", "PORT_POWER_OFF"};

inline ShapePointer cycleTime()
{
    ShapePointer value = kind(Shape::Number);
    value->hasMinimum = true;
    return object({{"value", value, true}, {"unit", oneOf({"ms"}), true}});
}

inline ShapePointer errorObject()
{
    return object(
        {{"code", integer(0, -1), true},
         {"message", text(1, 255), true},
         {"iolinkError",
          object({{"code", integer(0, 65535), true}, {"message", text(1, 255), true}}), false}});
}

inline ShapePointer processDataValue()
{
    ShapePointer iolink = object({{"valid", kind(Shape::Boolean), true},
                                  {"value", kind(Shape::ParameterValue), true},
                                  {"unit", kind(Shape::String), false}});
    return object({{"iolink", iolink, false},
                   {"cqValue", kind(Shape::Boolean), false},
                   {"iqValue", kind(Shape::Boolean), false}});
}

inline ShapePointer parameterValue()
{
    return object(
        {{"value", kind(Shape::ParameterValue), true}, {"unit", kind(Shape::String), false}});
}

inline ShapePointer event(bool device)
{
    ShapePointer origin = object({{"masterNumber", integer(1, -1), device},
                                  {"portNumber", integer(1, -1), device},
                                  {"deviceAlias", text(1, 32, aliasPattern), device}});
    ShapePointer message = object({{"code", integer(0, 65535), device},
                                   {"mode", oneOf({"SINGLESHOT", "APPEARS", "DISAPPEARS"}), device},
                                   {"text", text(1, 255), false}});
    return object(
        {{"time", text(1, 32), true},
         {"severity",
          oneOf({"EMERGENCY", "ALERT", "CRITICAL", "ERROR", "WARNING", "NOTICE", "INFO", "DEBUG"}),
          true},
         {"origin", origin, true},
         {"message", message, true}});
}

inline ShapePointer named(const QString &name)
{
    static const std::map<QString, std::function<ShapePointer()>> table = {
        {"gatewayIdentification",
         [] {
             return object(
                 {{"macAddress", text(1, 17, "^([0-9A-Fa-f]{2}[:-]){5}([0-9A-Fa-f]{2})$"), true},
                  {"vendorName", text(1, 64), true},
                  {"serialNumber", text(1), false},
                  {"productName", text(1, 64), false},
                  {"hardwareRevision", text(1, 64), false},
                  {"firmwareRevision", text(1, 64), false}});
         }},
        {"gatewayCapabilities",
         [] {
             return object({{"ioddSupported", kind(Shape::Boolean), true},
                            {"mqttSupported", kind(Shape::Boolean), true}});
         }},
        {"masters",
         [] {
             return arrayOf(object({{"masterNumber", integer(1, -1), true},
                                    {"serialNumber", text(1), false},
                                    {"locationTag", text(1, 32), false}}));
         }},
        {"masterIdentification",
         [] {
             return object({{"vendorName", text(1, 64), true},
                            {"vendorId", integer(1, 65535), true},
                            {"masterId", integer(1, 4294967295.0), true},
                            {"masterType",
                             oneOf({"Unspecific", "Master acc. V1.0", "Master acc. V1.1",
                                    "Failsafe_Master", "Wireless_Master"}),
                             true},
                            {"serialNumber", text(1, 16), false},
                            {"productName", text(1, 64), false},
                            {"locationTag", text(1, 32), false}});
         }},
        {"masterCapabilities",
         [] {
             return object({{"numberOfPorts", integer(1, -1), true}});
         }},
        {"ports",
         [] {
             return arrayOf(object({{"portNumber", integer(1, -1), true},
                                    {"statusInfo", oneOf(portStates), true},
                                    {"deviceAlias", text(1, 32, aliasPattern), true}}),
                            1);
         }},
        {"portStatus",
         [] {
             return object({{"statusInfo", oneOf(portStates), true},
                            {"iolinkRevision", oneOf({"1.0", "1.1"}), false},
                            {"transmissionRate", oneOf({"COM1", "COM2", "COM3"}), false},
                            {"masterCycleTime", cycleTime(), false}});
         }},
        {"portCapabilities",
         [] {
             return object({{"portType",
                             oneOf({"CLASS_A", "CLASS_B", "CLASS_A_WITH_PORT_POWER_OFF_ON",
                                    "FAILSAFE_PORT_A_WITHOUT_SAFETY_DIGITAL_INPUTS",
                                    "FAILSAFE_PORT_A_WITH_SAFETY_DIGITAL_INPUTS", "FAILSAFE_PORT_B",
                                    "WIRELESS_MASTER"}),
                             true}});
         }},
        {"devices",
         [] {
             return arrayOf(object({{"deviceAlias", text(1, 32, aliasPattern), true},
                                    {"masterNumber", integer(1, -1), true},
                                    {"portNumber", integer(1, -1), true},
                                    {"ioddFileName", text(1, 128), false}}));
         }},
        {"deviceIdentification",
         [] {
             return object({{"vendorId", integer(1, 65535), true},
                            {"deviceId", integer(1, 16777215), true},
                            {"iolinkRevision", oneOf({"1.0", "1.1"}), true},
                            {"vendorName", text(1, 64), true},
                            {"productName", text(1, 64), true},
                            {"vendorText", text(1, 64), false},
                            {"productId", text(1, 64), false},
                            {"serialNumber", text(1, 16), false},
                            {"hardwareRevision", text(1, 64), false},
                            {"firmwareRevision", kind(Shape::String), false},
                            {"applicationSpecificTag", text(1, 32), false},
                            {"locationTag", text(1, 32), false},
                            {"functionTag", text(1, 32), false}});
         }},
        {"deviceCapabilities",
         [] {
             return object({{"minimumCycleTime", cycleTime(), true},
                            {"supportedProfiles", arrayOf(integer(1, -1)), true}});
         }},
        {"processData",
         [] {
             return object(
                 {{"getData", processDataValue(), true}, {"setData", processDataValue(), true}});
         }},
        {"processDataValue", processDataValue},
        {"parameters",
         [] {
             return arrayOf(
                 object({{"index", integer(0, 65535), true},
                         {"parameterName", text(1, 64, "^[A-Za-z_][A-Za-z0-9_]*$"), true},
                         {"subindexAccessSupported", kind(Shape::Boolean), false}}),
                 1);
         }},
        {"subindices",
         [] {
             return arrayOf(
                 object({{"subIndex", integer(0, 255), true},
                         {"subParameterName", text(1, 64, "^[A-Za-z_][A-Za-z0-9_]*$"), true}}));
         }},
        {"parameterValue", parameterValue},
        {"events", [] { return arrayOf(event(false)); }},
        {"deviceEvents", [] { return arrayOf(event(true)); }},
        {"errorObject", errorObject},
        {"blockAnswer",
         [] {
             ShapePointer result = object(
                 {{"parameterExchangeResult", oneOf({"WRITE_SUCCESS", "READ_SUCCESS", "ERROR"}),
                   true},
                  {"content", parameterValue(), false},
                  {"iolinkError",
                   object({{"code", integer(0, 65535), true}, {"message", text(1, 255), true}}),
                   false}});
             return arrayOf(
                 object({{"identifier", kind(Shape::Object), true}, {"result", result, true}}));
         }},
    };
    return table.at(name)();
}

} // namespace Shapes
