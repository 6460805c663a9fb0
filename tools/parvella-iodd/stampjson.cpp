/*
 * Adds the three stamp keys to an object the caller already holds, replacing any values under the
 * same keys.
 */
#include "stampjson.h"

#include "iodd/ioddstamp.h"

#include <QJsonValue>

void insertStampJson(QJsonObject &object, const IoddStamp &stamp)
{
    // qint64 holds the whole quint32 range; as an int, a sum above 2147483647 would turn negative.
    const auto crc = [](bool has, quint32 value) {
        return has ? QJsonValue(qint64(value)) : QJsonValue(QJsonValue::Null);
    };
    object.insert(QStringLiteral("stamp"), stamp.getStateName());
    object.insert(
        QStringLiteral("stampCrc"),
        QJsonObject{
            {QStringLiteral("stored"), crc(stamp.hasStoredCrc(), stamp.getStoredCrc())},
            {QStringLiteral("computed"), crc(stamp.hasComputedCrc(), stamp.getComputedCrc())}});
    // One of the two texts is enough; the other is then printed as an empty string.
    const bool hasChecker =
        !stamp.getCheckerName().isEmpty() || !stamp.getCheckerVersion().isEmpty();
    object.insert(
        QStringLiteral("stampChecker"),
        hasChecker ? QJsonValue(QJsonObject{{QStringLiteral("name"), stamp.getCheckerName()},
                                            {QStringLiteral("version"), stamp.getCheckerVersion()}})
                   : QJsonValue(QJsonValue::Null));
}
