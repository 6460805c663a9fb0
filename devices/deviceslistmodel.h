#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class DeviceItem;
class EventHistoryModel;
class IODDListModel;
class IOLinkDevice;
class QThread;
class QTimer;
class SerialDeviceDiscovery;

// The sensors the user can pick from, one row per adapter. Scans on request and every 10 s
// while nothing is connected (the discovery runs on a scanning thread of its own), tracks the
// one device being connected or connected and the selected row. A scan updates the rows in
// place: a port found again keeps its row (with the newly identified device), a port that has
// gone loses it, so that rows, the selection and the connected row hold still meanwhile. Keeps
// the event history of the session.
class DevicesListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool scanning READ isScanning NOTIFY scanningChanged)
    Q_PROPERTY(IOLinkDevice *currentDevice READ getCurrentDevice NOTIFY currentDeviceChanged)
    Q_PROPERTY(
        int currentIndex READ getCurrentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(DeviceItem *selectedItem READ getSelectedItem NOTIFY currentIndexChanged)
    // The device whose process data the views show: the current one, or, once its connection
    // was lost, the last connected one while it keeps its process data window. Its row stays
    // in the list through rescans as long as that lasts.
    Q_PROPERTY(
        IOLinkDevice *processDataDevice READ getProcessDataDevice NOTIFY processDataDeviceChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(QObject *eventHistory READ getEventHistory CONSTANT)

public:
    enum Roles
    {
        NameRole = Qt::UserRole,
        IconRole,
        ConnectedRole,
        AddressRole,
        ConnectingRole,
        IsIOLinkDeviceRole,
        HasIODDRole,
        MultipleIODDRole,
        SerialRole,
        PreviouslyConnectedRole,
        AccessibleRole,
        IdRole,
        // Why the row's port cannot be opened; empty when it can.
        AccessProblemRole,
    };

    static constexpr int RescanIntervalMs = 10000;

    DevicesListModel(IODDListModel *ioddModel, QObject *parent = nullptr);
    // Stops the scan after the port being identified and waits for the scanning thread.
    ~DevicesListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    DeviceItem *itemAt(int row) const;
    QObject *getEventHistory() const;
    EventHistoryModel *eventHistory() const { return m_eventHistory; }
    bool isRescanTimerActive() const;

    Q_INVOKABLE void connectToDevice(int row);
    Q_INVOKABLE IOLinkDevice *getCurrentDevice() const;
    Q_INVOKABLE void disconnectCurrentDevice();
    IOLinkDevice *getProcessDataDevice() const;
    Q_INVOKABLE int getCurrentIndex() const { return m_currentIndex; }

    // The language of the device models' texts, for every listed and later found device.
    void setLanguage(const QString &language);
    Q_INVOKABLE void setCurrentIndex(int index);
    Q_INVOKABLE DeviceItem *getSelectedItem() const;
    Q_INVOKABLE bool remove(int row);
    Q_INVOKABLE void startScan();
    Q_INVOKABLE bool isScanning() const;

public slots:
    void addDevice(IOLinkDevice *device);
    void addDeviceItem(DeviceItem *item);
    void onDeviceStateChanged();
    void onDeviceAttributeChanged();
    void onTimer();

signals:
    void scanningChanged();
    void currentDeviceChanged();
    void updatingEntriesStarted();
    void updatingEntriesFinished();
    void currentIndexChanged();
    void processDataDeviceChanged();
    void countChanged();

private:
    void onDiscoveryScanningChanged();
    // Removes the rows of ports that are no longer there; the connected row stays.
    void removeGoneRows(const QStringList &identifiers);
    // Deletes the row's item (and its device); the selection stays on its item.
    void deleteRow(int row);
    int rowOf(const DeviceItem *item) const;
    // The current device, or the last connected one while it keeps process data: rescans
    // keep its row.
    bool isKept(const IOLinkDevice *device) const;
    // Announces currentIndexChanged when another item (or none) now stands at the current
    // index, so that selectedItem never names a deleted or different item unannounced.
    void announceSelectionIfChanged();

    IODDListModel *m_ioddModel = nullptr;
    QList<DeviceItem *> m_items;
    SerialDeviceDiscovery *m_discovery = nullptr;
    QTimer *m_rescanTimer = nullptr;
    QPointer<IOLinkDevice> m_currentDevice;
    QPointer<IOLinkDevice> m_lastDevice;
    int m_currentIndex = -1;
    QString m_language = QStringLiteral("en");
    QThread *m_scanningThread = nullptr;
    QPointer<DeviceItem> m_announcedSelection;
    EventHistoryModel *m_eventHistory = nullptr;
    bool m_selectionAnnounced = false;
};
