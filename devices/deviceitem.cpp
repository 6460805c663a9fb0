#include "devices/deviceitem.h"

#include "base/buildinfo.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "devices/iolinkdevice.h"
#include "devices/logcategory.h"
#include "devices/savedsensorstore.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

const QString usbIcon = QStringLiteral("qrc:/icons/usb_black_24dp.svg");
const QString mobileIcon = QStringLiteral("qrc:/icons/baseline-bluetooth-24px.svg");

} // namespace

DeviceItem::DeviceItem(QObject *parent)
    : QObject(parent)
{
}

IODDEntry *DeviceItem::getIoddEntry() const
{
    if (m_ioddEntry) {
        return m_ioddEntry;
    }
    if (!m_ioddModel) {
        return nullptr;
    }
    int matchCount = 0;
    m_ioddEntry = m_ioddModel->findEntry(m_productId, &matchCount);
    if (lcDevices().isDebugEnabled()) {
        qCDebug(lcDevices) << (m_ioddEntry ? "Found IODD Entry for" : "Not found IODD Entry for")
                           << m_productName << m_productId;
    }
    if (m_ioddEntry) {
        m_multipleIODD = matchCount > 1;
        // Readers of the properties (the list's data(), the filter) call this getter; they
        // hear of the change once they are done.
        QMetaObject::invokeMethod(const_cast<DeviceItem *>(this), &DeviceItem::attributeChanged,
                                  Qt::QueuedConnection);
    }
    return m_ioddEntry;
}

QString DeviceItem::iconUrl(const QString &path) const
{
    const bool mobile = BuildInfo::mobileLayout;
    if (path.isEmpty()) {
        return mobile ? mobileIcon : usbIcon;
    }
    if (mobile) {
        return QStringLiteral("qrc") + path;
    }
    return QUrl::fromLocalFile(path).toString();
}

QString DeviceItem::getDeviceIcon() const
{
    IODDEntry *entry = getIoddEntry();
    return iconUrl(entry ? entry->getDeviceIconPath(m_productId) : QString());
}

QString DeviceItem::getDeviceSymbol() const
{
    IODDEntry *entry = getIoddEntry();
    return iconUrl(entry ? entry->getDeviceSymbolPath(m_productId) : QString());
}

bool DeviceItem::hasDevice() const
{
    return m_device;
}

IOLinkDevice *DeviceItem::getDevice() const
{
    return m_device;
}

bool DeviceItem::isConnected() const
{
    return m_device && m_device->getState() == QLatin1String("connected");
}

bool DeviceItem::isIOLinkDevice() const
{
    return m_previouslyConnected || getIoddEntry() || (m_device && m_device->hasIOLinkSensor());
}

void DeviceItem::setIoddModel(IODDListModel *model)
{
    if (m_ioddModel) {
        m_ioddModel->disconnect(this);
    }
    m_ioddModel = model;
    if (model) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &DeviceItem::clearIODDEntry);
        connect(model, &QAbstractItemModel::modelReset, this, &DeviceItem::refreshIODDEntry);
        // A scan fills the catalogue entry by entry: a newer IODD may come after the one
        // matched so far.
        connect(model, &QAbstractItemModel::rowsInserted, this, &DeviceItem::onIoddsAdded);
    }
}

void DeviceItem::onIoddsAdded()
{
    const IODDEntry *before = m_ioddEntry;
    const bool multipleBefore = m_multipleIODD;
    m_ioddEntry = nullptr;
    m_multipleIODD = false;
    if (getIoddEntry() == before && m_multipleIODD == multipleBefore) {
        return;
    }
    if (m_device) {
        onIoddChanged();
    }
    emit attributeChanged();
}

void DeviceItem::setDevice(IOLinkDevice *device)
{
    if (m_device && m_device != device) {
        // The new device takes the row: the old one goes, with nothing left connected to it.
        IOLinkDevice *old = m_device;
        old->disconnect(this);
        delete old;
    }
    m_device = device;
    if (device) {
        device->setParent(this);
        m_productId = device->getProductId();
        IODDEntry *entry = getIoddEntry();
        if (m_vendorName.isEmpty()) {
            if (!device->getVendorName().isEmpty()) {
                m_vendorName = device->getVendorName();
                qCDebug(lcDevices) << "Using vendor name from device for" << m_vendorName
                                   << m_productName << m_productId;
            } else if (entry) {
                m_vendorName = entry->getVendorName();
                qCDebug(lcDevices) << "Using vendor name from IODD Entry for" << m_vendorName
                                   << m_productName << m_productId;
            }
        }
        if (m_productName.isEmpty()) {
            if (!device->getProductName().isEmpty()) {
                m_productName = device->getProductName();
                qCDebug(lcDevices)
                    << "Using product name from device for" << m_productName << m_productId;
            } else if (entry) {
                m_productName = entry->getProductName();
                qCDebug(lcDevices)
                    << "Using product name from IODD Entry for" << m_productName << m_productId;
            }
        }
        if (!device->getSerialNumber().isEmpty() || m_serialNumber.isEmpty()) {
            m_serialNumber = device->getSerialNumber();
        }
        if (entry) {
            device->setIoddPath(entry->getIODDPath());
        }
        connect(device, &IOLinkDevice::syncTasksFinished, this, &DeviceItem::onSyncFinished,
                Qt::UniqueConnection);
        connect(device, &IOLinkDevice::stateChanged, this, &DeviceItem::connectionChanged,
                Qt::UniqueConnection);
        if (m_ioddModel) {
            connect(m_ioddModel, &IODDListModel::ioddSearchPathChanged, this,
                    &DeviceItem::onIoddChanged, Qt::UniqueConnection);
            connect(m_ioddModel, &QAbstractItemModel::modelReset, this, &DeviceItem::onIoddChanged,
                    Qt::UniqueConnection);
        }
    }
    emit attributeChanged();
    emit connectionChanged();
}

void DeviceItem::onIoddChanged()
{
    IODDEntry *entry = getIoddEntry();
    if (entry) {
        m_vendorName = entry->getVendorName();
        m_productName = entry->getProductName();
        if (m_device) {
            m_device->setIoddPath(entry->getIODDPath());
        }
    } else if (m_device) {
        m_vendorName = m_device->getVendorName();
        m_productName = m_device->getProductName();
        m_device->setIoddPath(QString());
    }
}

void DeviceItem::clearIODDEntry()
{
    qCDebug(lcDevices) << "Start IODDListModel reset. Clear local copy of the IODDEntry."
                       << m_productId;
    m_ioddEntry = nullptr;
    m_multipleIODD = false;
}

void DeviceItem::refreshIODDEntry()
{
    qCDebug(lcDevices) << "Done IODDListModel reset. Announce that attribute changed."
                       << m_productId;
    emit attributeChanged();
}

void DeviceItem::onSyncFinished()
{
    m_time = QDateTime::currentDateTime();
    m_previouslyConnected = true;
    if (m_device) {
        m_productId = m_device->getProductId();
        m_productName = m_device->getProductName();
        m_serialNumber = m_device->getSerialNumber();
    }
    SavedSensorStore::saveSensor(this);
    emit attributeChanged();
}

QString DeviceItem::toJsonString() const
{
    QJsonObject record;
    record.insert(QStringLiteral("id"), m_id);
    record.insert(QStringLiteral("productId"), m_productId);
    record.insert(QStringLiteral("productName"), m_productName);
    record.insert(QStringLiteral("serialNumber"), m_serialNumber);
    record.insert(QStringLiteral("time"), m_time.toString(Qt::ISODate));
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

bool DeviceItem::fromJsonString(const QString &key, const QString &json)
{
    qCDebug(lcDevices) << Q_FUNC_INFO << key << json;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcDevices) << "Can't parse JSON:" << error.errorString();
        return false;
    }
    if (!document.isObject()) {
        qCWarning(lcDevices) << "JSON does not contain an object.";
        return false;
    }
    const QJsonObject record = document.object();
    m_id = record.value(QStringLiteral("id")).toString();
    if (m_id != key) {
        qCWarning(lcDevices) << "JSON id does not match the key:" << m_id << key;
        return false;
    }
    m_productId = record.value(QStringLiteral("productId")).toString();
    m_productName = record.value(QStringLiteral("productName")).toString();
    m_serialNumber = record.value(QStringLiteral("serialNumber")).toString();
    m_time = QDateTime::fromString(record.value(QStringLiteral("time")).toString(), Qt::ISODate);
    m_previouslyConnected = true;
    emit attributeChanged();
    return true;
}
