#include "parametersets/parameterset.h"

#include "base/wholefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

const QString ParameterSet::formatName = QStringLiteral("parvella-parameters/1");

namespace {

QJsonValue textOrNull(const QString &text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// A whole number from 0 to maximum; false for anything else (a fraction, a string, NaN).
bool takeNumber(const QJsonValue &value, double maximum, quint32 *number)
{
    if (!value.isDouble()) {
        return false;
    }
    const double d = value.toDouble();
    if (!(d >= 0 && d <= maximum) || std::floor(d) != d) {
        return false;
    }
    *number = quint32(d);
    return true;
}

bool readHex(const QJsonValue &value, QByteArray *octets)
{
    if (!value.isString()) {
        return false;
    }
    const QByteArray hex = value.toString().toLatin1();
    const QByteArray decoded = QByteArray::fromHex(hex);
    if (hex.size() % 2 != 0 || decoded.toHex() != hex.toLower()) {
        return false;
    }
    *octets = decoded;
    return true;
}

QJsonObject entryJson(const ParameterSetEntry &entry)
{
    QJsonObject object{{"index", entry.index},
                       {"subindex", entry.subindex},
                       {"id", entry.id},
                       {"name", entry.name}};
    if (!entry.error.isEmpty()) {
        object.insert("error", entry.error);
        return object;
    }
    object.insert("hex", QString::fromLatin1(entry.octets.toHex().toUpper()));
    object.insert("shown", entry.shown);
    if (!entry.items.isEmpty()) {
        QJsonArray items;
        for (const ParameterSetItem &item : entry.items) {
            items.append(QJsonObject{
                {"subindex", qint64(item.subindex)}, {"name", item.name}, {"shown", item.shown}});
        }
        object.insert("items", items);
    }
    if (entry.readOnly) {
        object.insert("readOnly", true);
    }
    return object;
}

} // namespace

bool ParameterSet::readEntry(const QJsonValue &value, int position, ParameterSetEntry *entry,
                             QString *error)
{
    const QString where = tr("parameter %1").arg(position + 1);
    if (!value.isObject()) {
        *error = tr("%1 is not an object").arg(where);
        return false;
    }
    const QJsonObject object = value.toObject();
    quint32 index = 0;
    quint32 subindex = 0;
    if (!takeNumber(object.value("index"), 65535, &index)) {
        *error = tr("%1 has no index from 0 to 65535").arg(where);
        return false;
    }
    if (object.contains("subindex") && !takeNumber(object.value("subindex"), 255, &subindex)) {
        *error = tr("%1 (index %2) has no subindex from 0 to 255").arg(where).arg(index);
        return false;
    }
    entry->index = quint16(index);
    entry->subindex = quint8(subindex);
    entry->id = object.value("id").toString();
    entry->name = object.value("name").toString();
    entry->error = object.value("error").toString();
    entry->readOnly = object.value("readOnly").toBool();
    entry->shown = object.value("shown").toString();
    if (!entry->error.isEmpty()) {
        return true;
    }
    if (!readHex(object.value("hex"), &entry->octets)) {
        *error = tr("%1 (index %2) has no octets in hexadecimal (\"hex\")").arg(where).arg(index);
        return false;
    }
    for (const QJsonValue &item : object.value("items").toArray()) {
        const QJsonObject itemObject = item.toObject();
        quint32 itemSubindex = 0;
        takeNumber(itemObject.value("subindex"), 255, &itemSubindex);
        entry->items.append({itemSubindex, itemObject.value("name").toString(),
                             itemObject.value("shown").toString()});
    }
    return true;
}

QString IoddReference::revisionText() const
{
    return date.isEmpty() ? version : version + QStringLiteral(", ") + date;
}

const ParameterSetEntry *ParameterSet::find(quint16 index, quint8 subindex) const
{
    for (const ParameterSetEntry &entry : entries) {
        if (entry.index == index && entry.subindex == subindex) {
            return &entry;
        }
    }
    return nullptr;
}

QJsonObject ParameterSet::toJson() const
{
    QJsonObject identity{{"vendorName", sensor.vendorName},
                         {"productName", sensor.productName},
                         {"productId", sensor.productId},
                         {"serialNumber", sensor.serialNumber},
                         {"hardwareRevision", sensor.hardwareRevision},
                         {"firmwareRevision", sensor.firmwareRevision}};
    identity.insert("vendorId",
                    sensor.hasIds ? QJsonValue(qint64(sensor.vendorId)) : QJsonValue::Null);
    identity.insert("deviceId",
                    sensor.hasIds ? QJsonValue(qint64(sensor.deviceId)) : QJsonValue::Null);
    QJsonArray parameters;
    for (const ParameterSetEntry &entry : entries) {
        parameters.append(entryJson(entry));
    }
    return QJsonObject{{"format", formatName},
                       {"time", time.toString(Qt::ISODateWithMs)},
                       {"language", language},
                       {"sensor", identity},
                       {"iodd", QJsonObject{{"file", iodd.fileName},
                                            {"version", iodd.version},
                                            {"date", iodd.date},
                                            {"stamp", textOrNull(iodd.stamp)}}},
                       {"parameters", parameters}};
}

bool ParameterSet::fromJson(const QJsonObject &object, ParameterSet *set, QString *error)
{
    const QString format = object.value("format").toString();
    if (format != formatName) {
        *error =
            format.startsWith(QStringLiteral("parvella-parameters/"))
                ? tr("the file has the format %1; this program reads %2").arg(format, formatName)
                : tr("not a parameter set (the format \"%1\" is missing)").arg(formatName);
        return false;
    }
    if (!object.value("parameters").isArray()) {
        *error = tr("the file has no list of parameters");
        return false;
    }
    ParameterSet read;
    const QJsonObject identity = object.value("sensor").toObject();
    quint32 vendorId = 0;
    quint32 deviceId = 0;
    read.sensor.hasIds = takeNumber(identity.value("vendorId"), 65535, &vendorId) &&
                         takeNumber(identity.value("deviceId"), 16777215, &deviceId);
    read.sensor.vendorId = vendorId;
    read.sensor.deviceId = deviceId;
    read.sensor.vendorName = identity.value("vendorName").toString();
    read.sensor.productName = identity.value("productName").toString();
    read.sensor.productId = identity.value("productId").toString();
    read.sensor.serialNumber = identity.value("serialNumber").toString();
    read.sensor.hardwareRevision = identity.value("hardwareRevision").toString();
    read.sensor.firmwareRevision = identity.value("firmwareRevision").toString();
    const QJsonObject iodd = object.value("iodd").toObject();
    read.iodd.fileName = iodd.value("file").toString();
    read.iodd.version = iodd.value("version").toString();
    read.iodd.date = iodd.value("date").toString();
    read.iodd.stamp = iodd.value("stamp").toString();
    read.time = QDateTime::fromString(object.value("time").toString(), Qt::ISODateWithMs);
    read.language = object.value("language").toString();
    const QJsonArray parameters = object.value("parameters").toArray();
    for (int i = 0; i < parameters.size(); ++i) {
        ParameterSetEntry entry;
        if (!readEntry(parameters.at(i), i, &entry, error)) {
            return false;
        }
        if (read.find(entry.index, entry.subindex)) {
            *error = tr("index %1, subindex %2 is in the file twice")
                         .arg(entry.index)
                         .arg(entry.subindex);
            return false;
        }
        read.entries.append(entry);
    }
    *set = read;
    return true;
}

bool ParameterSet::save(const QString &path, QString *error) const
{
    const QByteArray text = QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
    QString reason;
    if (WholeFile::write(path, text, &reason) != WholeFile::Written) {
        if (error) {
            *error = tr("%1 cannot be written: %2").arg(path, reason);
        }
        return false;
    }
    return true;
}

bool ParameterSet::load(const QString &path, ParameterSet *set, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError
                     ? tr("%1 is not JSON: %2 at offset %3")
                           .arg(path, parseError.errorString())
                           .arg(parseError.offset)
                     : tr("%1 holds no JSON object").arg(path);
        return false;
    }
    QString reason;
    if (!fromJson(document.object(), set, &reason)) {
        *error = path + QStringLiteral(": ") + reason;
        return false;
    }
    return true;
}
