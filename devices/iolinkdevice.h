#pragma once

#include "devices/sensorevent.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class CommunicationHandler;
class CommunicationListModel;
class ConnectionHandler;
class IOLinkWrapper;
class MenuEntryHandler;
class ProcessDataHandler;
class QState;
class QStateMachine;
class QThread;
class QTimer;

// One sensor behind one adapter as the user sees it: its identity as read from the sensor,
// its connection state and, from syncing until it is disconnected, its device model.
//
// The device lives on the UI thread with its model, menu entry handler and process data
// handler. Its connection handler and communication handler live on a worker thread of their
// own, where every library call runs; everything between the two sides crosses as queued
// signals. Its four states follow the connection handler and the synchronisation of the model:
// notConnected, connecting, syncing, connected.
//
// Nothing on the UI side waits for the worker: a connect or disconnect changes the state at
// once and the worker follows; a library call that is held up past its time gives the link up
// (the worker finishes the call on its own); a deleted device leaves its worker to put the
// link to rest, delete the link handlers and end, all on the worker.
class IOLinkDevice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(IOLinkWrapper *ioLink READ getIOLinkWrapper NOTIFY ioLinkWrapperChanged)
    Q_PROPERTY(QString productName READ getProductName NOTIFY attributeChanged)
    Q_PROPERTY(QString address READ getAddress CONSTANT)
    Q_PROPERTY(QObject *processData READ getProcessDataHandler CONSTANT)
    Q_PROPERTY(QObject *menuEntryHandler READ getMenuEntryHandler CONSTANT)
    // The ISDU reads and writes of this device, for the communication log view.
    Q_PROPERTY(QObject *communicationModel READ getCommunicationModel CONSTANT)
    Q_PROPERTY(QString state READ getState WRITE setState NOTIFY stateChanged)
    // The connection was lost while the process data window held data: it stays, with what
    // it needs of the model, until the user clears it or the device connects again.
    Q_PROPERTY(bool keepsProcessData READ keepsProcessData NOTIFY keepsProcessDataChanged)

public:
    // How often the UI side looks whether a library call on the worker is overdue.
    static constexpr int CallWatchIntervalMs = 200;

    explicit IOLinkDevice(QObject *parent = nullptr);
    // Retires the worker thread (see retireLink); does not wait for it.
    ~IOLinkDevice() override;

    // Names the device in the device list; unique among the devices of one run.
    virtual QString identifier() const = 0;
    // An IO-Link sensor answered when the device was created.
    virtual bool isIdentified() const = 0;
    // A sensor is known to be there: it answered at creation, or the device is connected.
    bool hasIOLinkSensor() const;
    // Why the device's adapter cannot be reached at all (no permission on its port, say), in
    // words for the user; empty when it can.
    virtual QString getAccessProblem() const { return QString(); }

    QString getAddress() const { return m_address; }
    QString getVendorName() const { return m_vendorName; }
    QString getProductId() const { return m_productId; }
    QString getProductName() const { return m_productName; }
    QString getSerialNumber() const { return m_serialNumber; }
    QString getHardwareRevision() const { return m_hardwareRevision; }
    QString getFirmwareRevision() const { return m_firmwareRevision; }
    QString getState() const { return m_state; }
    void setState(const QString &state);

    // The matching IODD file from which the device model is built when syncing begins.
    QString getIoddPath() const { return m_ioddPath; }
    void setIoddPath(const QString &path) { m_ioddPath = path; }

    // The state turns connecting at once; the worker connects when it is free. A device that
    // cannot connect at all (see prepareConnect) says why, stays notConnected and returns false.
    bool connectToDevice();
    // The state turns notConnected at once, also while connecting or synchronising; the worker
    // stops a connect sequence after the call it is in and closes the link.
    void disconnectFromDevice();

    Q_INVOKABLE void locate();
    // The language of the texts of the device model, now and for the next connect.
    Q_INVOKABLE void setLanguage(QString language);
    Q_INVOKABLE IOLinkWrapper *getIOLinkWrapper() const;
    Q_INVOKABLE QObject *getProcessDataHandler() const;
    Q_INVOKABLE QObject *getMenuEntryHandler() const;
    QObject *getCommunicationModel() const;
    CommunicationListModel *communicationLog() const { return m_communicationLog; }
    ProcessDataHandler *processDataHandler() const { return m_processDataHandler; }
    MenuEntryHandler *menuEntryHandler() const { return m_menuEntryHandler; }
    CommunicationHandler *getCommunicationHandler() const { return m_communicationHandler; }
    bool keepsProcessData() const { return !m_keptModel.isNull(); }
    // Lets go of the process data kept after a lost connection.
    void releaseKeptProcessData();

public slots:
    void onStateConnectedEntered();
    void onStateNotConnectedEntered();
    void onStateSyncingEntered();
    void onStateConnectingEntered();
    void onVariableSynced(uint index, uint subindex, QVariant value);
    void onProcessDataReceived(QByteArray data, qint64 receivedNs);
    virtual void onConnected() = 0;

signals:
    void ioLinkWrapperChanged();
    void syncTasksFinished();
    void stateChanged();
    void connectionLost();
    void alertTextChanged(QString alert);
    // An event of the sensor or its port, described with the device model's IODD.
    void eventOccurred(const SensorEvent &event);
    void attributeChanged();
    void keepsProcessDataChanged();
    // The requests of the device's own side, which move its state without the worker.
    void connectRequested();
    void disconnectRequested();

protected:
    // Takes over the two link handlers (no parent) that the subclass made for its adapter.
    void setHandlers(CommunicationHandler *communicationHandler,
                     ConnectionHandler *connectionHandler);
    // Moves the link handlers to the worker thread, connects both sides, starts the states.
    void init();
    void initStateMachine();
    void createConnectionHandlerSignalConnections();
    ConnectionHandler *getConnectionHandler() const { return m_connectionHandler; }
    // Whether a connect may go ahead; a device that refuses tells why with alertTextChanged.
    virtual bool prepareConnect() { return true; }
    // What to run on the worker thread once the connection handler has closed the link of a
    // connection attempt; asked on the UI thread when the device falls back to notConnected.
    virtual std::function<void()> linkClosedAction()
    {
        return [] {};
    }
    // True when the state machine has not entered its first state yet: it would miss the
    // connection handler's first signals, so connectToDevice() is called again once it has.
    bool deferConnectUntilStarted();
    // Cuts every connection between the device's side and its link handlers, then leaves the
    // worker thread to close the link, run linkClosed, delete the handlers and end; returns at
    // once. The most derived destructor calls it, so that linkClosed is its own.
    void retireLink(const std::function<void()> &linkClosed = {});

    void setAddress(const QString &address) { m_address = address; }
    QString getLanguage() const { return m_language; }
    void setIdentity(const QString &vendorName, const QString &productId,
                     const QString &productName, const QString &serialNumber,
                     const QString &hardwareRevision, const QString &firmwareRevision);
    void setProductName(const QString &productName) { m_productName = productName; }

private:
    // Builds the model from the IODD, hands it to the handlers and starts the synchronisation.
    void buildDeviceModel();
    void releaseDeviceModel();
    // The model as far as the process data window needs it: the handler keeps its references.
    void keepProcessData();
    bool isProcessDataExpected() const;
    // Hands the output frame that the process data handler built for the last input frame to
    // the communication handler.
    void writeOutputFrame(const QByteArray &frame);
    // Closes the link from the device's side; its state follows at once.
    void closeLink();
    // Gives the link up from the device's side with a message for the user.
    void abortConnection(const QString &message);
    void watchLibraryCalls();

    QPointer<IOLinkWrapper> m_ioLinkWrapper;
    // The model of a lost connection, kept for the process data window alone.
    QPointer<IOLinkWrapper> m_keptModel;
    QString m_address = QStringLiteral("undefined address");
    QString m_vendorName;
    QString m_productId;
    QString m_productName;
    QString m_serialNumber;
    QString m_hardwareRevision;
    QString m_firmwareRevision;
    CommunicationHandler *m_communicationHandler = nullptr;
    MenuEntryHandler *m_menuEntryHandler = nullptr;
    ProcessDataHandler *m_processDataHandler = nullptr;
    CommunicationListModel *m_communicationLog = nullptr;
    ConnectionHandler *m_connectionHandler = nullptr;
    QStateMachine *m_stateMachine = nullptr;
    QState *m_connectedState = nullptr;
    QString m_state = QStringLiteral("notConnected");
    QString m_ioddPath;
    QString m_language = QStringLiteral("en");
    QThread *m_workerThread = nullptr;
    // Set when the link goes while the model is being built, so that the build is dropped.
    bool m_linkGoneWhileSyncing = false;
    // The device has been connecting since it last entered notConnected.
    bool m_linkInUse = false;
    // The user (or the program) asked for the disconnect; the link was not lost.
    bool m_disconnectAsked = false;
    QPointer<QObject> m_pendingOutput;
    // Runs from connecting until notConnected.
    QTimer *m_callWatchTimer = nullptr;
};
