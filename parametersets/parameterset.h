#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// Who a parameter set was read from: the vendor and device id of the direct parameter page
// and the identification strings.
struct SensorIdentityRecord
{
    // The ids could be read; a set without them cannot be restored.
    bool hasIds = false;
    quint32 vendorId = 0;
    quint32 deviceId = 0;
    QString vendorName;
    QString productName;
    QString productId;
    QString serialNumber;
    QString hardwareRevision;
    QString firmwareRevision;
};

// The IODD a set was read with: its file and its revision.
struct IoddReference
{
    QString fileName;
    // The DocumentInfo's version and release date.
    QString version;
    QString date;
    // The Stamp's crc as written; empty without one.
    QString stamp;

    bool isSameRevision(const IoddReference &other) const
    {
        return version == other.version && date == other.date;
    }
    QString revisionText() const;
};

// One item of a record that was read whole, as shown when the set was saved.
struct ParameterSetItem
{
    quint32 subindex = 0;
    QString name;
    QString shown;
};

// One parameter of a set: the octets as the sensor gave them, and for the reader of the file
// its name and its value as shown, in the language of the save. The octets are what counts.
struct ParameterSetEntry
{
    quint16 index = 0;
    // 0 for a whole variable.
    quint8 subindex = 0;
    QString id;
    QString name;
    QByteArray octets;
    QString shown;
    QList<ParameterSetItem> items;
    // Kept for information; never written.
    bool readOnly = false;
    // Why the parameter could not be read; the entry then has no octets.
    QString error;

    bool isRestorable() const { return !readOnly && error.isEmpty(); }
};

// A sensor's parameters as the file format "parvella-parameters/1" holds them (JSON, UTF-8;
// the README describes it).
class ParameterSet
{
    Q_DECLARE_TR_FUNCTIONS(ParameterSet)

public:
    static const QString formatName;

    SensorIdentityRecord sensor;
    IoddReference iodd;
    QDateTime time;
    // The language of the names and shown values.
    QString language;
    QList<ParameterSetEntry> entries;

    // The entry of an index and subindex, or null.
    const ParameterSetEntry *find(quint16 index, quint8 subindex) const;

    QJsonObject toJson() const;
    // Reads a set; false with the reason (which entry and why) in error.
    static bool fromJson(const QJsonObject &object, ParameterSet *set, QString *error);

    // Writes the file whole or not at all; false with the reason (where error is given).
    bool save(const QString &path, QString *error) const;
    static bool load(const QString &path, ParameterSet *set, QString *error);

private:
    static bool readEntry(const QJsonValue &value, int position, ParameterSetEntry *entry,
                          QString *error);
};
