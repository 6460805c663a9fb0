#include "parametersets/keptsets.h"

#include "parametersets/parameterset.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Letters, digits, dots and dashes; anything else becomes an underscore.
QString namePart(const QString &text, const QString &fallback)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9.-]+"));
    const QString part = QString(text).replace(unsafe, QStringLiteral("_"));
    return part.isEmpty() || part == QLatin1String("_") ? fallback : part;
}

} // namespace

QString KeptSets::folder(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("parameter-sets"));
}

QString KeptSets::sensorName(const SensorIdentityRecord &sensor)
{
    return namePart(sensor.productId, QStringLiteral("sensor")) + '_' +
           namePart(sensor.serialNumber, QStringLiteral("no-serial"));
}

QString KeptSets::newFilePath(const QString &folder, const SensorIdentityRecord &sensor,
                              const QDateTime &time)
{
    const QString base =
        sensorName(sensor) + '_' + time.toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".json"));
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = dir.filePath(base + QStringLiteral("-%1.json").arg(n));
    }
    return path;
}
