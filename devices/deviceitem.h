#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class IODDEntry;
class IODDListModel;
class IOLinkDevice;

// One row of the device list: a sensor behind an adapter, joined with the IODD of the
// catalogue that describes it. Owns its device; the match is cached until the catalogue
// resets. Can be written to and read from a compact JSON record (the saved-sensor record).
class DeviceItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(IODDEntry *ioddEntry READ getIoddEntry NOTIFY attributeChanged)
    Q_PROPERTY(bool multipleIODD READ isMultipleIODD NOTIFY attributeChanged)
    Q_PROPERTY(QString deviceIcon READ getDeviceIcon NOTIFY attributeChanged)
    Q_PROPERTY(QString deviceSymbol READ getDeviceSymbol NOTIFY attributeChanged)
    Q_PROPERTY(QString vendorName READ getVendorName NOTIFY attributeChanged)
    Q_PROPERTY(QString productId READ getProductId NOTIFY attributeChanged)
    Q_PROPERTY(QString productName READ getProductName NOTIFY attributeChanged)
    Q_PROPERTY(QString serialNumber READ getSerialNumber NOTIFY attributeChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectionChanged)

public:
    explicit DeviceItem(QObject *parent = nullptr);

    QString getId() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString getVendorName() const { return m_vendorName; }
    QString getProductId() const { return m_productId; }
    QString getProductName() const { return m_productName; }
    QString getSerialNumber() const { return m_serialNumber; }
    QDateTime getTime() const { return m_time; }

    // The best catalogue entry for the product ID, looked up once and cached; null without
    // match (the next call asks again).
    IODDEntry *getIoddEntry() const;
    bool isMultipleIODD() const { return m_multipleIODD; }
    QString getDeviceIcon() const;
    QString getDeviceSymbol() const;
    bool isConnected() const;
    bool isIOLinkDevice() const;
    bool hasDevice() const;
    bool isPreviouslyConnected() const { return m_previouslyConnected; }
    IOLinkDevice *getDevice() const;

    void setIoddModel(IODDListModel *model);
    // Takes over the device (the item becomes its parent). A device it held before is let go
    // and deleted.
    void setDevice(IOLinkDevice *device);

    QString toJsonString() const;
    bool fromJsonString(const QString &key, const QString &json);

public slots:
    void onSyncFinished();
    void clearIODDEntry();
    void refreshIODDEntry();
    void onIoddChanged();

signals:
    void attributeChanged();
    void connectionChanged();

private:
    QString iconUrl(const QString &path) const;
    void onIoddsAdded();

    QString m_id;
    QString m_vendorName;
    QString m_productId;
    QString m_productName;
    QString m_serialNumber;
    QDateTime m_time;
    bool m_previouslyConnected = false;
    QPointer<IOLinkDevice> m_device;
    QPointer<IODDListModel> m_ioddModel;
    mutable QPointer<IODDEntry> m_ioddEntry;
    mutable bool m_multipleIODD = false;
};
