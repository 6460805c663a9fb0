#pragma once

#include "gateway/eventhistory.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class IOLinkSerialDevice;
class IOLinkWrapper;

// One adapter of the gateway (a master with one port) and the sensor behind it, kept
// connected: a sensor that is lost is connected again, after 1, 2, 4 and then every 8 seconds.
// Keeps the latest input frame the device's poll brought, so that reading process data never
// asks the sensor for more than its poll already does.
class GatewaySensor : public QObject
{
    Q_OBJECT

public:
    // A frame older than this no longer counts as valid process data.
    static constexpr int FrameValidMs = 1000;
    static constexpr int FirstRetryMs = 1000;
    static constexpr int LongestRetryMs = 8000;
    // A device whose model has not been built this long after syncing began is connected
    // anew: a stale disconnect of the device's own start can leave it syncing without one.
    static constexpr int ModelWatchMs = 10000;

    GatewaySensor(std::unique_ptr<IOLinkSerialDevice> device, int masterNumber,
                  const QString &alias, QObject *parent = nullptr);
    ~GatewaySensor() override;

    IOLinkSerialDevice *device() const { return m_device.get(); }
    int masterNumber() const { return m_masterNumber; }
    // The sensor's own alias, and the one of its place, which always names it too.
    QString alias() const { return m_alias; }
    QString defaultAlias() const;
    bool isNamed(const QString &alias) const;

    bool hasIodd() const;
    // Connected, with its device model.
    bool isOnline() const;
    IOLinkWrapper *model() const;
    QString state() const;

    QByteArray lastInputFrame() const { return m_frame; }
    bool isInputValid() const;

    void keepConnected();
    // Stops reconnecting and disconnects.
    void letGo();

signals:
    void eventReceived(const GatewayEvent &event);

private:
    void onStateChanged();
    void onDeviceEvent(uint code, ushort mode, ushort type);
    void note(const QString &severity, const QString &text);

    std::unique_ptr<IOLinkSerialDevice> m_device;
    const int m_masterNumber;
    const QString m_alias;
    bool m_keep = false;
    // The device has entered its first state.
    bool m_started = false;
    bool m_wasOnline = false;
    QString m_lastState = QStringLiteral("notConnected");
    int m_retryMs = FirstRetryMs;
    QTimer m_retry;
    QTimer m_modelWatch;
    QByteArray m_frame;
    QElapsedTimer m_frameAge;
};

// The sensors the gateway serves, numbered as masters 1, 2, ... in the order they are added,
// with the history of their events.
class SensorFleet : public QObject
{
    Q_OBJECT

public:
    explicit SensorFleet(QObject *parent = nullptr);
    ~SensorFleet() override;

    // Takes the device (identified, its IODD path set when the catalogue has one) as the next
    // master. Its alias comes from its product and serial number (NV_SS24_M12_NV24_000815),
    // or, when it has no serial number or another sensor has that alias, from its place
    // (master2port1).
    GatewaySensor *add(std::unique_ptr<IOLinkSerialDevice> device);
    const QList<GatewaySensor *> &sensors() const { return m_sensors; }
    GatewaySensor *byMaster(int masterNumber) const;
    GatewaySensor *byAlias(const QString &alias) const;
    const EventHistory &history() const { return m_history; }

    void keepConnected();
    // Disconnects every sensor and waits up to timeoutMs, turning the event loop, for all of
    // them to be disconnected.
    void shutDown(int timeoutMs);

    // What a text becomes as a JSON name of this interface: letters, digits and underscores
    // only, others replaced by underscores, a leading digit after an underscore.
    static QString jsonName(const QString &text);

private:
    QList<GatewaySensor *> m_sensors;
    EventHistory m_history;
};
