#pragma once

#include <QList>
#include <QString>

class DeviceItem;

// The store of sensors remembered between scans and runs. The program never creates it, so
// its operations only trace: no sensor is remembered, and the list never depends on it.
namespace SavedSensorStore {

QList<DeviceItem *> readSavedSensors();
void saveSensor(const DeviceItem *item);
void removeSavedSensor(const QString &key);

} // namespace SavedSensorStore
