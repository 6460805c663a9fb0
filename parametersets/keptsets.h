#pragma once

#include <QDateTime>
#include <QString>

struct SensorIdentityRecord;

// Where the sensor sets from before restores are kept: one file each in a folder of the
// program's data folder, named after the sensor and the time.
namespace KeptSets {

QString folder(const QString &dataFolder);
// The sensor's product id and serial number as a file name without suffix, such as
// "NV-SS24-M12_NV24-000815".
QString sensorName(const SensorIdentityRecord &sensor);
// A path in folder that no file has yet, such as
// "NV-SS24-M12_NV24-000815_20261222-101213-123.json".
QString newFilePath(const QString &folder, const SensorIdentityRecord &sensor,
                    const QDateTime &time);

} // namespace KeptSets
