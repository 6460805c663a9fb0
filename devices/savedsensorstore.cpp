#include "devices/savedsensorstore.h"

#include "devices/deviceitem.h"
#include "devices/logcategory.h"

#include <QDebug>

namespace SavedSensorStore {

QList<DeviceItem *> readSavedSensors()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    return {};
}

void saveSensor(const DeviceItem *item)
{
    qCDebug(lcDevices) << Q_FUNC_INFO << (item ? item->getId() : QString());
}

void removeSavedSensor(const QString &key)
{
    qCDebug(lcDevices) << Q_FUNC_INFO << key;
}

} // namespace SavedSensorStore
