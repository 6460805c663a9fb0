#include "devices/deviceslistmodel.h"

#include "base/workerthreads.h"
#include "devices/deviceitem.h"
#include "devices/eventhistorymodel.h"
#include "devices/iolinkdevice.h"
#include "devices/logcategory.h"
#include "devices/savedsensorstore.h"
#include "devices/serialdevicediscovery.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QTimer>

DevicesListModel::DevicesListModel(IODDListModel *ioddModel, QObject *parent)
    : QAbstractListModel(parent)
    , m_ioddModel(ioddModel)
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    m_scanningThread = WorkerThreads::start(QStringLiteral("device scan"));

    m_discovery = new SerialDeviceDiscovery;
    m_discovery->moveToThread(m_scanningThread);
    m_eventHistory = new EventHistoryModel(this);
    // Queued like the devices that follow it, so that it arrives before them.
    connect(m_discovery, &SerialDeviceDiscovery::portsListed, this,
            &DevicesListModel::removeGoneRows, Qt::QueuedConnection);
    connect(m_discovery, &SerialDeviceDiscovery::deviceDiscovered, this,
            &DevicesListModel::addDevice, Qt::QueuedConnection);
    connect(m_discovery, &SerialDeviceDiscovery::scanningChanged, this,
            &DevicesListModel::onDiscoveryScanningChanged, Qt::QueuedConnection);

    m_rescanTimer = new QTimer(this);
    m_rescanTimer->setInterval(RescanIntervalMs);
    m_rescanTimer->setSingleShot(false);
    connect(m_rescanTimer, &QTimer::timeout, this, &DevicesListModel::onTimer);
}

DevicesListModel::~DevicesListModel()
{
    // From here on the discovery reports no device: it deletes what it still finds.
    m_discovery->requestStop();
    QObject::disconnect(m_discovery, nullptr, this, nullptr);
    SerialDeviceDiscovery *discovery = std::exchange(m_discovery, nullptr);
    // Devices reported before are still on their way: take them over, so that they go with
    // the items below instead of being left running.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // An identification under way holds the scanning thread until the library gives up; the
    // thread ends on its own after it.
    WorkerThreads::retire(m_scanningThread, [discovery] { delete discovery; });
    m_scanningThread = nullptr;
    qCInfo(lcDevices) << "Scanning event thread retired.";
    delete m_rescanTimer;
    m_rescanTimer = nullptr;
    // A device still connected closes its link when its item deletes it.
    qDeleteAll(m_items);
    m_items.clear();
}

void DevicesListModel::onDiscoveryScanningChanged()
{
    if (!m_discovery) {
        return;
    }
    if (m_discovery->isScanning()) {
        m_rescanTimer->stop();
    } else if (!m_currentDevice) {
        m_rescanTimer->start();
    }
    qCDebug(lcDevices) << "Serial scanning changed:" << m_discovery->isScanning();
    emit scanningChanged();
}

int DevicesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QHash<int, QByteArray> DevicesListModel::roleNames() const
{
    return {
        {NameRole, "name"},
        {IconRole, "icon"},
        {ConnectedRole, "connected"},
        {AddressRole, "address"},
        {ConnectingRole, "connecting"},
        {IsIOLinkDeviceRole, "isIOLinkDevice"},
        {HasIODDRole, "hasIODD"},
        {MultipleIODDRole, "multipleIODD"},
        {SerialRole, "serial"},
        {PreviouslyConnectedRole, "previouslyConnected"},
        {AccessibleRole, "accessible"},
        {IdRole, "id"},
        {AccessProblemRole, "accessProblem"},
    };
}

QVariant DevicesListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size()) {
        return {};
    }
    const DeviceItem *item = m_items.at(index.row());
    const IOLinkDevice *device = item->getDevice();
    QVariant value;
    switch (role) {
    case NameRole:
        value = item->getProductName();
        break;
    case IconRole:
        value = item->getDeviceIcon();
        break;
    case ConnectedRole:
        value = item->isConnected();
        break;
    case AddressRole:
        value = device ? device->getAddress() : QString();
        break;
    case ConnectingRole:
        value = device && (device->getState() == QLatin1String("connecting") ||
                           device->getState() == QLatin1String("syncing"));
        break;
    case IsIOLinkDeviceRole:
        value = item->isIOLinkDevice();
        break;
    case HasIODDRole:
        value = item->getIoddEntry() != nullptr;
        break;
    case MultipleIODDRole:
        value = item->isMultipleIODD();
        break;
    case SerialRole:
        value = item->getSerialNumber();
        break;
    case PreviouslyConnectedRole:
        value = item->isPreviouslyConnected();
        break;
    case AccessibleRole:
        value = item->hasDevice();
        break;
    case IdRole:
        value = item->getId();
        break;
    case AccessProblemRole:
        value = device ? device->getAccessProblem() : QString();
        break;
    default:
        return {};
    }
    if (lcDevices().isDebugEnabled()) {
        qCDebug(lcDevices) << Q_FUNC_INFO << index.row() << roleNames().value(role) << "=" << value;
    }
    return value;
}

IOLinkDevice *DevicesListModel::getCurrentDevice() const
{
    return m_currentDevice;
}

DeviceItem *DevicesListModel::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

int DevicesListModel::rowOf(const DeviceItem *item) const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row) == item) {
            return row;
        }
    }
    return -1;
}

bool DevicesListModel::isRescanTimerActive() const
{
    return m_rescanTimer->isActive();
}

bool DevicesListModel::isScanning() const
{
    return m_discovery && m_discovery->isScanning();
}

void DevicesListModel::onTimer()
{
    startScan();
}

QObject *DevicesListModel::getEventHistory() const
{
    return m_eventHistory;
}

void DevicesListModel::startScan()
{
    qCInfo(lcDevices) << "Starting device scan";
    for (DeviceItem *item : SavedSensorStore::readSavedSensors()) {
        addDeviceItem(item);
    }
    // A port whose device a row still holds need not be identified again while it is unchanged.
    QStringList listedIds;
    for (const DeviceItem *item : qAsConst(m_items)) {
        if (item->hasDevice()) {
            listedIds << item->getId();
        }
    }
    m_discovery->startScan(m_currentDevice, listedIds);
}

void DevicesListModel::removeGoneRows(const QStringList &identifiers)
{
    for (int row = m_items.size() - 1; row >= 0; --row) {
        DeviceItem *item = m_items.at(row);
        // A restored record has no port to find; the connected device, and the last one while
        // it keeps its process data, go only once they are released.
        const bool gone =
            item->hasDevice() && !identifiers.contains(item->getId()) && !isKept(item->getDevice());
        if (!gone) {
            continue;
        }
        qCInfo(lcDevices) << "Device gone:" << item->getId();
        deleteRow(row);
    }
}

void DevicesListModel::deleteRow(int row)
{
    DeviceItem *item = m_items.at(row);
    const DeviceItem *selected = getSelectedItem();
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    delete item;
    endRemoveRows();
    // The selection follows its item; a row that went takes it along.
    m_currentIndex = selected == item ? -1 : rowOf(selected);
    announceSelectionIfChanged();
    emit countChanged();
}

void DevicesListModel::addDevice(IOLinkDevice *device)
{
    qCDebug(lcDevices) << Q_FUNC_INFO << device << device->getProductName();
    connect(device, &IOLinkDevice::stateChanged, this, &DevicesListModel::onDeviceStateChanged,
            Qt::UniqueConnection);
    connect(device, &IOLinkDevice::eventOccurred, m_eventHistory, &EventHistoryModel::addEvent,
            Qt::UniqueConnection);
    for (DeviceItem *item : qAsConst(m_items)) {
        if (item->getId() != device->identifier()) {
            continue;
        }
        if (isKept(item->getDevice())) {
            delete device;
        } else {
            item->setDevice(device);
        }
        return;
    }
    auto *item = new DeviceItem;
    item->setId(device->identifier());
    addDeviceItem(item);
    item->setDevice(device);
    device->setLanguage(m_language);
}

void DevicesListModel::setLanguage(const QString &language)
{
    m_language = language;
    m_eventHistory->setLanguage(language);
    for (DeviceItem *item : qAsConst(m_items)) {
        if (IOLinkDevice *device = item->getDevice()) {
            device->setLanguage(language);
        }
    }
}

void DevicesListModel::addDeviceItem(DeviceItem *item)
{
    qCDebug(lcDevices) << Q_FUNC_INFO << item->getId();
    item->setParent(this);
    for (const DeviceItem *listed : qAsConst(m_items)) {
        if (listed->getId() == item->getId()) {
            return;
        }
    }
    connect(item, &DeviceItem::attributeChanged, this, &DevicesListModel::onDeviceAttributeChanged);
    item->setIoddModel(m_ioddModel);
    const int row = m_items.size();
    beginInsertRows(QModelIndex(), row, row);
    m_items << item;
    endInsertRows();
    announceSelectionIfChanged();
    emit countChanged();
}

void DevicesListModel::onDeviceAttributeChanged()
{
    auto *item = qobject_cast<DeviceItem *>(sender());
    const int row = rowOf(item);
    if (row < 0) {
        return;
    }
    qCDebug(lcDevices) << Q_FUNC_INFO << "Item:" << item->getId();
    emit dataChanged(index(row), index(row));
}

void DevicesListModel::onDeviceStateChanged()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    auto *device = qobject_cast<IOLinkDevice *>(sender());
    if (!device) {
        return;
    }
    qCDebug(lcDevices) << Q_FUNC_INFO << "Device:" << device->identifier();
    const bool notConnected = device->getState() == QLatin1String("notConnected");
    if (notConnected) {
        m_eventHistory->endActiveEvents(device->identifier());
        if (device == m_currentDevice) {
            disconnectCurrentDevice();
        }
    } else if (device != m_currentDevice) {
        // Only the current device may use its link.
        qCWarning(lcDevices) << "Disconnecting a device that is not the current one:"
                             << device->identifier();
        device->disconnectFromDevice();
    }
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row)->getDevice() == device) {
            emit dataChanged(index(row), index(row));
        }
    }
}

void DevicesListModel::connectToDevice(int row)
{
    qCDebug(lcDevices) << Q_FUNC_INFO << row;
    // At most one device is ever connected: the others are disconnected first, also one that
    // is still connecting (its disconnect wins over its connect).
    disconnectCurrentDevice();
    for (DeviceItem *item : qAsConst(m_items)) {
        if (IOLinkDevice *device = item->getDevice()) {
            device->disconnectFromDevice();
        }
    }
    DeviceItem *item = itemAt(row);
    if (!item || !item->getDevice()) {
        return;
    }
    m_rescanTimer->stop();
    IOLinkDevice *device = item->getDevice();
    // The window of another sensor's lost connection gives way.
    if (m_lastDevice && m_lastDevice != device) {
        m_lastDevice->releaseKeptProcessData();
        disconnect(m_lastDevice, &IOLinkDevice::keepsProcessDataChanged, this,
                   &DevicesListModel::processDataDeviceChanged);
    }
    m_lastDevice = device;
    connect(device, &IOLinkDevice::keepsProcessDataChanged, this,
            &DevicesListModel::processDataDeviceChanged, Qt::UniqueConnection);
    // Current before it connects: its first state change finds it so.
    m_currentDevice = device;
    if (!device->connectToDevice()) {
        // It said why it cannot connect, and stays notConnected.
        m_currentDevice = nullptr;
        return;
    }
    emit currentDeviceChanged();
    emit processDataDeviceChanged();
}

IOLinkDevice *DevicesListModel::getProcessDataDevice() const
{
    if (m_currentDevice) {
        return m_currentDevice;
    }
    return m_lastDevice && m_lastDevice->keepsProcessData() ? m_lastDevice.data() : nullptr;
}

bool DevicesListModel::isKept(const IOLinkDevice *device) const
{
    return device && (device == m_currentDevice || device == getProcessDataDevice());
}

void DevicesListModel::disconnectCurrentDevice()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    // Cleared first: the device's fall to notConnected comes back here.
    IOLinkDevice *device = m_currentDevice;
    if (!device) {
        return;
    }
    m_currentDevice = nullptr;
    device->disconnectFromDevice();
    emit currentDeviceChanged();
    emit processDataDeviceChanged();
}

void DevicesListModel::setCurrentIndex(int index)
{
    m_currentIndex = index;
    m_announcedSelection = getSelectedItem();
    m_selectionAnnounced = m_announcedSelection != nullptr;
    emit currentIndexChanged();
}

DeviceItem *DevicesListModel::getSelectedItem() const
{
    return itemAt(m_currentIndex);
}

void DevicesListModel::announceSelectionIfChanged()
{
    DeviceItem *selected = getSelectedItem();
    // A deleted item leaves the guard empty: that is a change too.
    const bool announcedGone = m_selectionAnnounced && m_announcedSelection.isNull();
    if (selected != m_announcedSelection || announcedGone) {
        m_announcedSelection = selected;
        m_selectionAnnounced = selected != nullptr;
        emit currentIndexChanged();
    }
}

bool DevicesListModel::remove(int row)
{
    return removeRows(row, 1);
}

bool DevicesListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    qCDebug(lcDevices) << Q_FUNC_INFO << row << count;
    DeviceItem *item = itemAt(row);
    if (parent.isValid() || count != 1 || !item || !item->isPreviouslyConnected()) {
        return false;
    }
    // The connected row's device is disconnected before it goes, so that no current device
    // is left pointing at it.
    if (m_currentDevice && item->getDevice() == m_currentDevice) {
        disconnectCurrentDevice();
    }
    SavedSensorStore::removeSavedSensor(item->getId());
    deleteRow(row);
    return true;
}
