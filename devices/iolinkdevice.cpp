#include "devices/iolinkdevice.h"

#include "base/workerthreads.h"
#include "communication/communicationhandler.h"
#include "communication/communicationlistmodel.h"
#include "communication/communicationtask.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/connectionhandler.h"
#include "devices/logcategory.h"
#include "menus/menuentryhandler.h"
#include "processdata/processdatahandler.h"
#include "variables/variablewrapper.h"

#include <QDebug>
#include <QState>
#include <QStateMachine>
#include <QThread>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

const QString notConnectedState = QStringLiteral("notConnected");
const QString connectingState = QStringLiteral("connecting");
const QString syncingState = QStringLiteral("syncing");
const QString connectedState = QStringLiteral("connected");

} // namespace

IOLinkDevice::IOLinkDevice(QObject *parent)
    : QObject(parent)
    , m_menuEntryHandler(new MenuEntryHandler(this))
    , m_processDataHandler(new ProcessDataHandler(this))
    , m_communicationLog(new CommunicationListModel(this))
{
    connect(m_processDataHandler, &ProcessDataHandler::outputFrameReady, this,
            &IOLinkDevice::writeOutputFrame);
    connect(m_processDataHandler, &ProcessDataHandler::cleared, this,
            &IOLinkDevice::releaseKeptProcessData);
    connect(m_processDataHandler, &ProcessDataHandler::saveFailed, this,
            &IOLinkDevice::alertTextChanged);
}

IOLinkDevice::~IOLinkDevice()
{
    retireLink();
    // Nothing may reach the model's wrappers or entries while it goes.
    m_processDataHandler->stop();
    m_processDataHandler->setProcessDataRefs({});
    m_processDataHandler->setProcessDataWrappers({});
    m_menuEntryHandler->reset();
    delete m_ioLinkWrapper;
    delete m_keptModel;
    delete m_menuEntryHandler;
    delete m_processDataHandler;
    qCInfo(lcDevices) << "IOLink device destroyed.";
}

void IOLinkDevice::retireLink(const std::function<void()> &linkClosed)
{
    // The machine follows the handlers' signals: it goes first.
    delete std::exchange(m_stateMachine, nullptr);
    m_connectedState = nullptr;
    QThread *worker = std::exchange(m_workerThread, nullptr);
    CommunicationHandler *communication = std::exchange(m_communicationHandler, nullptr);
    ConnectionHandler *connection = std::exchange(m_connectionHandler, nullptr);
    if (!worker) {
        delete communication;
        delete connection;
        return;
    }
    // Nothing crosses between the two sides any more, in either direction.
    for (QObject *side : {static_cast<QObject *>(this), static_cast<QObject *>(m_menuEntryHandler),
                          static_cast<QObject *>(m_processDataHandler),
                          static_cast<QObject *>(m_ioLinkWrapper.data())}) {
        if (side) {
            QObject::disconnect(communication, nullptr, side, nullptr);
            QObject::disconnect(connection, nullptr, side, nullptr);
            QObject::disconnect(side, nullptr, communication, nullptr);
            QObject::disconnect(side, nullptr, connection, nullptr);
        }
    }
    // Queued behind whatever the worker is doing: a library call runs to its end first.
    WorkerThreads::retire(worker, [communication, connection, linkClosed] {
        connection->shutDown();
        if (linkClosed) {
            linkClosed();
        }
        delete communication;
        delete connection;
    });
    qCInfo(lcDevices) << "Communication event thread retired.";
}

bool IOLinkDevice::hasIOLinkSensor() const
{
    return isIdentified() || (m_stateMachine && m_connectedState &&
                              m_stateMachine->configuration().contains(m_connectedState));
}

void IOLinkDevice::setState(const QString &state)
{
    m_state = state;
    emit stateChanged();
}

IOLinkWrapper *IOLinkDevice::getIOLinkWrapper() const
{
    return m_ioLinkWrapper;
}

QObject *IOLinkDevice::getProcessDataHandler() const
{
    return m_processDataHandler;
}

QObject *IOLinkDevice::getMenuEntryHandler() const
{
    return m_menuEntryHandler;
}

QObject *IOLinkDevice::getCommunicationModel() const
{
    return m_communicationLog;
}

void IOLinkDevice::setHandlers(CommunicationHandler *communicationHandler,
                               ConnectionHandler *connectionHandler)
{
    m_communicationHandler = communicationHandler;
    m_connectionHandler = connectionHandler;
}

void IOLinkDevice::setIdentity(const QString &vendorName, const QString &productId,
                               const QString &productName, const QString &serialNumber,
                               const QString &hardwareRevision, const QString &firmwareRevision)
{
    m_vendorName = vendorName;
    m_productId = productId;
    m_productName = productName;
    m_serialNumber = serialNumber;
    m_hardwareRevision = hardwareRevision;
    m_firmwareRevision = firmwareRevision;
}

void IOLinkDevice::init()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    m_workerThread = WorkerThreads::start(QStringLiteral("device ") + identifier());
    m_connectionHandler->moveToThread(m_workerThread);
    m_communicationHandler->moveToThread(m_workerThread);
    m_callWatchTimer = new QTimer(this);
    m_callWatchTimer->setInterval(CallWatchIntervalMs);
    connect(m_callWatchTimer, &QTimer::timeout, this, &IOLinkDevice::watchLibraryCalls);

    connect(m_menuEntryHandler, &MenuEntryHandler::newCommunicationTask, m_communicationHandler,
            &CommunicationHandler::addTask, Qt::QueuedConnection);
    connect(m_communicationHandler, &CommunicationHandler::changeNotificationReceived,
            m_menuEntryHandler, &MenuEntryHandler::onChangeNotification, Qt::QueuedConnection);
    connect(m_communicationHandler, &CommunicationHandler::processDataReceived, this,
            &IOLinkDevice::onProcessDataReceived, Qt::QueuedConnection);
    // Direct, both on the worker: the error reaches the states before the failed tasks that
    // follow it, so that a synchronisation cut short never counts as finished.
    connect(m_communicationHandler, &CommunicationHandler::connectionError, m_connectionHandler,
            &ConnectionHandler::error, Qt::DirectConnection);
    connect(m_communicationHandler, &CommunicationHandler::alertReceived, this,
            &IOLinkDevice::alertTextChanged, Qt::QueuedConnection);
    connect(m_communicationHandler, &CommunicationHandler::exchangeLogged, m_communicationLog,
            &CommunicationListModel::addLogged, Qt::QueuedConnection);
    initStateMachine();
}

void IOLinkDevice::createConnectionHandlerSignalConnections()
{
    connect(m_connectionHandler, &ConnectionHandler::connected, this, &IOLinkDevice::onConnected);
    connect(m_connectionHandler, &ConnectionHandler::disconnected, this,
            &IOLinkDevice::connectionLost);
    connect(m_connectionHandler, &ConnectionHandler::error, this, &IOLinkDevice::connectionLost);
    connect(m_connectionHandler, &ConnectionHandler::errorReceived, this,
            &IOLinkDevice::alertTextChanged);
    // Seen at once, also while the model is being built inside the syncing entry (the state
    // machine handles the transition only after that).
    const auto linkGone = [this] { m_linkGoneWhileSyncing = true; };
    connect(m_connectionHandler, &ConnectionHandler::disconnected, this, linkGone);
    connect(m_connectionHandler, &ConnectionHandler::error, this, linkGone);
    connect(this, &IOLinkDevice::disconnectRequested, this, linkGone);
}

void IOLinkDevice::initStateMachine()
{
    m_stateMachine = new QStateMachine(this);
    auto *notConnected = new QState(m_stateMachine);
    auto *connecting = new QState(m_stateMachine);
    auto *syncing = new QState(m_stateMachine);
    m_connectedState = new QState(m_stateMachine);
    ConnectionHandler *link = m_connectionHandler;

    // The device's own requests move it at once; the link handler's signals follow from the
    // worker. A disconnect of the link handler is always the device's own (or follows a
    // newer connect), so the machine does not follow it.
    notConnected->addTransition(this, &IOLinkDevice::connectRequested, connecting);
    notConnected->addTransition(link, &ConnectionHandler::connecting, connecting);
    connecting->addTransition(link, &ConnectionHandler::connected, syncing);
    syncing->addTransition(this, &IOLinkDevice::syncTasksFinished, m_connectedState);
    for (QState *linked : {connecting, syncing, m_connectedState}) {
        linked->addTransition(this, &IOLinkDevice::disconnectRequested, notConnected);
        linked->addTransition(link, &ConnectionHandler::disconnected, notConnected);
        linked->addTransition(link, &ConnectionHandler::error, notConnected);
    }

    // The state is written before the entry actions run, so they see it.
    const auto writeState = [this](QState *state, const QString &name) {
        connect(state, &QState::entered, this, [this, name] { setState(name); });
    };
    writeState(notConnected, notConnectedState);
    writeState(connecting, connectingState);
    writeState(syncing, syncingState);
    writeState(m_connectedState, connectedState);

    CommunicationHandler *communication = m_communicationHandler;
    connect(notConnected, &QState::entered, this, &IOLinkDevice::onStateNotConnectedEntered);
    connect(notConnected, &QState::entered, communication, &CommunicationHandler::stopPolling,
            Qt::QueuedConnection);
    connect(connecting, &QState::entered, this, &IOLinkDevice::onStateConnectingEntered);
    connect(syncing, &QState::entered, this, &IOLinkDevice::onStateSyncingEntered);
    connect(m_connectedState, &QState::entered, this, &IOLinkDevice::onStateConnectedEntered);
    connect(m_connectedState, &QState::entered, communication, &CommunicationHandler::startPolling,
            Qt::QueuedConnection);

    m_stateMachine->setInitialState(notConnected);
    m_stateMachine->start();
}

bool IOLinkDevice::deferConnectUntilStarted()
{
    if (!m_stateMachine || m_stateMachine->isRunning()) {
        return false;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(m_stateMachine, &QStateMachine::started, this, [this, once] {
        disconnect(*once);
        connectToDevice();
    });
    return true;
}

bool IOLinkDevice::connectToDevice()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    if (deferConnectUntilStarted()) {
        return true;
    }
    if (!prepareConnect()) {
        return false;
    }
    emit connectRequested();
    if (m_connectionHandler) {
        m_connectionHandler->connectToDevice();
    } else {
        qCCritical(lcDevices) << "no connection handler set";
    }
    return true;
}

void IOLinkDevice::disconnectFromDevice()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    // After notConnected this is only the closing of a link that was lost.
    if (m_state != notConnectedState) {
        m_disconnectAsked = true;
    }
    closeLink();
}

void IOLinkDevice::closeLink()
{
    if (m_connectionHandler) {
        m_connectionHandler->disconnectFromDevice();
    }
    emit disconnectRequested();
}

void IOLinkDevice::abortConnection(const QString &message)
{
    qCWarning(lcDevices) << "Giving the connection up:" << identifier() << message;
    emit alertTextChanged(message);
    // A link given up counts as lost: the process data window stays.
    closeLink();
}

void IOLinkDevice::watchLibraryCalls()
{
    if (!m_communicationHandler || !m_connectionHandler || m_state == notConnectedState) {
        return;
    }
    const qint64 overdueMs = qMax(m_communicationHandler->getCallWatch().overdueMs(),
                                  m_connectionHandler->getCallWatch().overdueMs());
    if (overdueMs == 0) {
        return;
    }
    const QString silence = tr("The adapter has stopped answering.");
    abortConnection(m_state == connectingState
                        ? tr("Cannot connect the adapter on %1.").arg(identifier()) +
                              QStringLiteral("\n\n") + silence
                        : tr("Connection lost on %1.").arg(identifier()) + QStringLiteral("\n\n") +
                              silence);
}

void IOLinkDevice::onStateConnectingEntered()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    m_linkGoneWhileSyncing = false;
    m_linkInUse = true;
    m_disconnectAsked = false;
    m_callWatchTimer->start();
}

void IOLinkDevice::onStateSyncingEntered()
{
    qCDebug(lcDevices) << Q_FUNC_INFO << m_ioddPath;
    // Loading the IODD turns the event loop, and the device may be deleted meanwhile: that must
    // not happen inside its state machine's own transition, so the model is built just after.
    QMetaObject::invokeMethod(this, &IOLinkDevice::buildDeviceModel, Qt::QueuedConnection);
}

void IOLinkDevice::buildDeviceModel()
{
    if (m_state != syncingState || m_linkGoneWhileSyncing) {
        return;
    }
    // The link may go, or the device be deleted, while the IODD loads; the load reads its own
    // copies of the path and the language.
    const QPointer<IOLinkDevice> self(this);
    const QString ioddPath = m_ioddPath;
    const QString language = m_language;
    QString loadError;
    IOLinkWrapper *model = IOLinkWrapper::create(
        ioddPath, language, this,
        [self] { return self && self->m_state == syncingState && !self->m_linkGoneWhileSyncing; },
        &loadError);
    if (!self) {
        return;
    }
    if (!model) {
        if (m_state == syncingState && !m_linkGoneWhileSyncing) {
            qCWarning(lcDevices) << "Can not build the device model from" << ioddPath << loadError;
            abortConnection(tr("Can not read the IODD %1").arg(ioddPath) + QStringLiteral("\n\n") +
                            loadError);
        }
        return;
    }
    m_ioLinkWrapper = model;
    CommunicationHandler *communication = m_communicationHandler;
    connect(model, &IOLinkWrapper::newCommunicationTask, communication,
            &CommunicationHandler::addTask);
    connect(model, &IOLinkWrapper::variableSynced, this, &IOLinkDevice::onVariableSynced);
    connect(model, &IOLinkWrapper::varMeasQualitySynced, communication,
            &CommunicationHandler::onVarMeasQualitySynced);
    connect(model, &IOLinkWrapper::syncTasksFinished, this, &IOLinkDevice::syncTasksFinished);
    connect(model, &IOLinkWrapper::syncTasksFinished, this, [this, model] {
        // The values that the sensor did not give are not the sensor's: the user hears of them.
        const QList<IOLinkWrapper::FailedRead> &failed = model->getFailedSyncReads();
        if (failed.isEmpty()) {
            return;
        }
        QStringList ids;
        for (const IOLinkWrapper::FailedRead &read : failed) {
            ids << QStringLiteral("%1 (%2)").arg(read.variableId).arg(read.index);
        }
        emit alertTextChanged(
            tr("%n parameters could not be read from the sensor:", nullptr, failed.size()) +
            QStringLiteral("\n") + ids.join(QStringLiteral(", ")));
    });
    connect(communication, &CommunicationHandler::uploadRequestReceived, model,
            &IOLinkWrapper::onUploadRequest);
    connect(communication, &CommunicationHandler::readRequestReceived, model,
            &IOLinkWrapper::onReadRequest);

    m_menuEntryHandler->setMenuEntries(model->getMenuEntries());
    const QPointer<IOLinkWrapper> translator(model);
    const auto translate = [translator](const QString &id) {
        return translator ? translator->translate(id) : id;
    };
    m_menuEntryHandler->setTranslator(translate);
    m_processDataHandler->setTranslator(translate, [translator](const QString &unit) {
        return translator ? translator->translateUnit(unit) : unit;
    });
    m_processDataHandler->setProcessDataWrappers(model->getProcessDataWrappers());
    m_processDataHandler->setProcessDataRefs(model->getProcessDataRefWrappers());
    // Connected again: the window of the lost connection gives way.
    if (m_keptModel) {
        m_keptModel->deleteLater();
        m_keptModel = nullptr;
        emit keepsProcessDataChanged();
    }

    model->syncReferencedVariables();
    emit ioLinkWrapperChanged();
}

void IOLinkDevice::onStateConnectedEntered()
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    m_processDataHandler->start();
}

void IOLinkDevice::onStateNotConnectedEntered()
{
    qCInfo(lcDevices) << "State not connected.";
    m_linkGoneWhileSyncing = true;
    m_callWatchTimer->stop();
    // Ends a recording with its mark, whatever comes next.
    m_processDataHandler->stop();
    if (!m_disconnectAsked && m_ioLinkWrapper && m_processDataHandler->hasWindowRows()) {
        keepProcessData();
    } else {
        releaseDeviceModel();
    }
    emit ioLinkWrapperChanged();
    // Only after a connection attempt: the first entry, at the start, closes nothing. A
    // disconnect from there would reach the connection handler after a connect made before
    // the states had started, and undo it.
    if (!m_connectionHandler || !m_linkInUse) {
        return;
    }
    m_linkInUse = false;
    // A sensor lost while connected leaves the connection handler connected; the device does
    // not keep a link that nothing uses any more.
    m_connectionHandler->disconnectFromDevice();
    // Queued behind the disconnect sequence that the line above asks for on the worker.
    QMetaObject::invokeMethod(m_connectionHandler, linkClosedAction(), Qt::QueuedConnection);
}

void IOLinkDevice::releaseDeviceModel()
{
    // The handlers hold the model's wrappers and entries: they let go first. A window kept
    // from a lost connection stays while a new attempt fails.
    if (!m_keptModel) {
        m_processDataHandler->setProcessDataRefs({});
        m_processDataHandler->setProcessDataWrappers({});
        m_processDataHandler->setTranslator({});
    }
    m_menuEntryHandler->setTranslator({});
    m_menuEntryHandler->reset();
    if (m_ioLinkWrapper) {
        m_ioLinkWrapper->disconnect(this);
        m_ioLinkWrapper->deleteLater();
        m_ioLinkWrapper = nullptr;
    }
}

void IOLinkDevice::keepProcessData()
{
    m_menuEntryHandler->reset();
    IOLinkWrapper *model = m_ioLinkWrapper;
    m_ioLinkWrapper = nullptr;
    // Nothing may reach it from the link any more, nor it the device.
    model->disconnect(this);
    if (m_communicationHandler) {
        QObject::disconnect(model, nullptr, m_communicationHandler, nullptr);
        QObject::disconnect(m_communicationHandler, nullptr, model, nullptr);
    }
    m_keptModel = model;
    qCInfo(lcDevices) << "Keeping the process data of the lost connection";
    emit keepsProcessDataChanged();
}

void IOLinkDevice::releaseKeptProcessData()
{
    if (!m_keptModel) {
        return;
    }
    m_processDataHandler->setProcessDataRefs({});
    m_processDataHandler->setProcessDataWrappers({});
    m_processDataHandler->setTranslator({});
    m_keptModel->deleteLater();
    m_keptModel = nullptr;
    emit keepsProcessDataChanged();
}

void IOLinkDevice::onVariableSynced(uint index, uint subindex, QVariant value)
{
    if (!value.isValid()) {
        qCWarning(lcDevices) << "Synced value is not valid" << index << subindex;
        return;
    }
    const QString text = value.toString();
    switch (index) {
    case 18:
        m_productName = text;
        break;
    case 19:
        if (text != m_productId) {
            qCCritical(lcDevices) << "Product ID is different from synced:" << m_productId << text;
        }
        break;
    case 21:
        m_serialNumber = text;
        break;
    case 22:
        m_hardwareRevision = text;
        break;
    case 23:
        m_firmwareRevision = text;
        break;
    default:
        return;
    }
    qCDebug(lcDevices) << "Updated" << index << subindex << value;
    emit attributeChanged();
}

bool IOLinkDevice::isProcessDataExpected() const
{
    return m_state == syncingState || m_state == connectedState;
}

void IOLinkDevice::onProcessDataReceived(QByteArray data, qint64 receivedNs)
{
    // A frame still on its way when the link went has no model to go to.
    if (!isProcessDataExpected() || !m_ioLinkWrapper) {
        return;
    }
    m_processDataHandler->onProcessDataReceived(data, receivedNs);
}

void IOLinkDevice::writeOutputFrame(const QByteArray &frame)
{
    if (!m_communicationHandler) {
        return;
    }
    // One output write at a time: polls come faster than a slow adapter takes writes, and a
    // queue of stale frames would only grow.
    if (m_pendingOutput) {
        return;
    }
    auto *task = new CommunicationTask(CommunicationTask::WriteProcessData, frame, this);
    m_pendingOutput = task;
    CommunicationHandler *communication = m_communicationHandler;
    QMetaObject::invokeMethod(
        communication, [communication, task] { communication->addTask(task); },
        Qt::QueuedConnection);
}

void IOLinkDevice::locate()
{
    if (m_state == connectedState) {
        m_menuEntryHandler->locate();
    }
}

void IOLinkDevice::setLanguage(QString language)
{
    m_language = language;
    if (m_ioLinkWrapper) {
        m_ioLinkWrapper->setLanguage(language);
    }
}
