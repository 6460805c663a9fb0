#include "communication/communicationhandler.h"

#include "base/postbox.h"
#include "communication/communicationmetatypes.h"
#include "communication/communicationqueue.h"
#include "communication/communicationtask.h"
#include "communication/logcategory.h"
#include "variables/variablewrapper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QThread>
#include <QTimer>

namespace {

enum class FollowUp
{
    None,
    LogOnly,
    Upload,
    ReadTeachStatus
};

// What a successful write of a system command asks for next, by its command byte.
FollowUp followUpOf(quint8 command)
{
    switch (command) {
    case 0x40:
    case 0x4F:
    case 0x81:
    case 0x82:
    case 0xA2:
    case 0xA3:
    case 0xA9:
    case 0xAC:
    case 0xAD:
    case 0xAE:
    case 0xBA:
    case 0xD0:
    case 0xE0:
        return FollowUp::Upload;
    case 0x80:
    case 0x83:
        return FollowUp::LogOnly;
    case 0xDF:
        return FollowUp::ReadTeachStatus;
    default:
        break;
    }
    if ((command >= 0x41 && command <= 0x4A) || (command >= 0xB0 && command <= 0xB4) ||
        (command >= 0xD1 && command <= 0xDA)) {
        return FollowUp::ReadTeachStatus;
    }
    return FollowUp::None;
}

// The variables that hold the teach-in status and its details.
const QList<uint> teachStatusIndexes = {59, 204};

QThread *uiThread()
{
    return QCoreApplication::instance()->thread();
}

} // namespace

CommunicationHandler::CommunicationHandler(QObject *parent)
    : QObject(parent)
    , m_queue(new CommunicationQueue(this))
    , m_postBox(std::make_shared<PostBox>(this))
{
    registerCommunicationMetaTypes();
    if (lcComm().isDebugEnabled()) {
        qCDebug(lcComm) << Q_FUNC_INFO << parent;
    }
    // Direct: the transfer emits it on this thread, before the task hears of it.
    connect(this, &CommunicationHandler::valueReceived, this,
            [this](const QByteArray &data) { m_lastValue = data; });
}

void CommunicationHandler::logExchange(const CommunicationTask *task,
                                       CommunicationEntry::Origin origin, const QByteArray &message,
                                       const QString &errorText)
{
    const CommunicationTask::Command command = task->getCommand();
    // The quality read goes with every poll, which is not logged either.
    if ((command != CommunicationTask::Read && command != CommunicationTask::Write) ||
        task == m_qualityTask) {
        return;
    }
    CommunicationEntry entry;
    entry.command =
        command == CommunicationTask::Read ? CommunicationEntry::Read : CommunicationEntry::Write;
    entry.origin = origin;
    entry.index = task->getIndex();
    entry.subIndex = task->getEffectiveSubindex();
    entry.message = message;
    entry.time = QDateTime::currentDateTime();
    entry.errorText = errorText;
    emit exchangeLogged(entry);
}

CommunicationHandler::~CommunicationHandler()
{
    m_postBox->close();
    deletePollTimer();
    // Nobody else deletes the tasks that never ran; they live on the UI thread.
    for (CommunicationTask *task : m_queue->getTasks()) {
        disconnect(task, nullptr, this, nullptr);
        task->deleteLater();
    }
}

void CommunicationHandler::writeMasterPassword(QByteArray payload)
{
    Q_UNUSED(payload)
    emit masterPasswordWriteFailed(tr("Writing the master password is not supported"));
}

void CommunicationHandler::onVarMeasQualitySynced(VariableWrapper *var)
{
    m_measurementQuality = var;
}

bool CommunicationHandler::isIndexSupported(uint index)
{
    Q_UNUSED(index)
    return true;
}

void CommunicationHandler::addTask(CommunicationTask *task)
{
    if (!task) {
        return;
    }
    const quint32 index = task->getIndex();
    if (!isIndexSupported(index)) {
        qCInfo(lcComm) << Q_FUNC_INFO << "Ignoring task for unsupported index" << index;
        task->onError(tr("Unsupported index."));
        task->deleteLater();
    } else {
        // Taken before the queue may refuse (and release) the task.
        const bool isUnwritableWrite = task->getCommand() == CommunicationTask::Write &&
                                       !task->isCancelled() && !task->isVariableWritable();
        const quint32 subindex = task->getSubindex();
        const QString name = task->getDisplayName();
        const QPointer<VariableWrapper> variable = task->getVariablePointer();
        // Watched before the queue has it, so that no outcome can slip past, even one that
        // another thread gives the task at once (a cancel).
        const QObject *address = task;
        connect(
            task, &CommunicationTask::finished, this,
            [this, address](bool success, uint index, uint subindex, QString errorText,
                            VariableWrapper *var) {
                onTaskFinished(address, success, index, subindex, errorText, var);
            },
            Qt::QueuedConnection);
        connect(task, &QObject::destroyed, this, &CommunicationHandler::onTaskDestroyed,
                Qt::QueuedConnection);
        if (m_queue->addTask(task)) {
        } else if (isUnwritableWrite) {
            // The queue has released the task: it is not touched again.
            // The model holds the value the user entered: read back what the device has.
            addReadOnUiThread(variable, subindex, false);
            emit alertReceived(
                writeFailedText(name, index, subindex, CommunicationQueue::notWritableText()));
        }
    }
    processNextTask();
}

QString CommunicationHandler::shownName(const QString &name, uint index, uint subindex)
{
    return name.isEmpty() ? QStringLiteral("(%1, %2)").arg(index).arg(subindex) : name;
}

QString CommunicationHandler::writeFailedText(const QString &name, uint index, uint subindex,
                                              const QString &errorText)
{
    return tr("Setting value failed for %1\n\n%2.\n\nValue read again.")
        .arg(shownName(name, index, subindex), errorText);
}

void CommunicationHandler::processNextTask()
{
    m_nextTaskScheduled = false;
    if (m_currentTaskAddress) {
        return;
    }
    CommunicationTask *task = m_queue->nextWaitingTask();
    if (!task || task->getState() != CommunicationTask::Waiting) {
        return;
    }
    m_currentTask = task;
    m_currentTaskAddress = task;

    connect(task, &CommunicationTask::taskRequestsRead, this, &CommunicationHandler::readEntryData);
    connect(task, &CommunicationTask::taskRequestsWrite, this,
            &CommunicationHandler::writeEntryData);
    connect(task, &CommunicationTask::taskRequestsProcessData, this,
            &CommunicationHandler::pollProcessData);
    connect(task, &CommunicationTask::taskRequestsWriteProcessData, this,
            &CommunicationHandler::writeProcessData);
    connect(task, &CommunicationTask::taskRequestWriteMasterPassword, this,
            &CommunicationHandler::writeMasterPassword);
    connect(task, &CommunicationTask::requestUpload, this, &CommunicationHandler::onRequestUpload);
    connect(this, &CommunicationHandler::valueReceived, task, &CommunicationTask::onDataReceived);
    connect(this, &CommunicationHandler::writeFinished, task, &CommunicationTask::onDataWritten);
    connect(this, &CommunicationHandler::masterPasswordWriteFinished, task,
            &CommunicationTask::onDataWritten);
    connect(this, &CommunicationHandler::masterPasswordWriteFailed, task,
            &CommunicationTask::onError);
    connect(this, &CommunicationHandler::isduErrorReceived, task, &CommunicationTask::onIsduError);
    connect(this, &CommunicationHandler::errorOccurred, task, &CommunicationTask::onError);

    m_lastValue.clear();
    logExchange(task, CommunicationEntry::Local,
                task->getCommand() == CommunicationTask::Write ? task->getPayload() : QByteArray());
    task->start();
}

void CommunicationHandler::onCurrentTaskFinished(bool success, uint index, uint subindex,
                                                 QString errorText, VariableWrapper *var)
{
    if (!success) {
        qCWarning(lcComm) << "Task failed for" << index << subindex << ":" << errorText;
    }
    CommunicationTask *task = m_currentTask;
    if (task && !task->isCancelled()) {
        logExchange(task, CommunicationEntry::Remote,
                    success && task->getCommand() == CommunicationTask::Read ? m_lastValue
                                                                             : QByteArray(),
                    success ? QString() : errorText);
    }
    if (task && var && !task->isCancelled() && task->getCommand() == CommunicationTask::Write) {
        const bool command = task->getIndex() == SystemCommandIndex;
        const QString name = task->getDisplayName();
        if (success) {
            if (command) {
                runSystemCommandFollowUp(task->getPayload());
                const QString started = task->getActionStartedMessage();
                emit alertReceived(
                    started.isEmpty()
                        ? tr("Command accepted: %1").arg(shownName(name, index, subindex))
                        : started);
            } else {
                emit alertReceived(
                    tr("Setting value succeeded for %1").arg(shownName(name, index, subindex)));
            }
        } else {
            if (lcComm().isDebugEnabled()) {
                qCDebug(lcComm) << Q_FUNC_INFO << task->getVariableId() << index << subindex << ":"
                                << errorText;
            }
            if (command) {
                emit alertReceived(tr("Command failed: %1\n\n%2.")
                                       .arg(shownName(name, index, subindex), errorText));
            } else {
                addReadOnUiThread(task->getVariablePointer(), task->getSubindex(), false);
                emit alertReceived(writeFailedText(name, index, subindex, errorText));
            }
        }
    }
    releaseCurrentTask();
    scheduleNextTask();
}

// Every outcome of a queued task arrives here, queued even when the task was ended on this
// thread, so that a task never ends inside the call that ends it.
void CommunicationHandler::onTaskFinished(const QObject *task, bool success, uint index,
                                          uint subindex, const QString &errorText,
                                          VariableWrapper *var)
{
    if (task == m_currentTaskAddress) {
        onCurrentTaskFinished(success, index, subindex, errorText, var);
        return;
    }
    // A waiting task ended early (cancelled, or abandoned with a lost connection). A task the
    // queue refused is gone already or about to be: it is not in the queue and not touched.
    CommunicationTask *waiting = m_queue->find(task);
    if (!waiting) {
        return;
    }
    disconnect(waiting, nullptr, this, nullptr);
    m_queue->removeTask(waiting);
    waiting->deleteLater();
}

void CommunicationHandler::onTaskDestroyed(QObject *task)
{
    if (task == m_currentTaskAddress && !m_currentTask) {
        qCWarning(lcComm) << Q_FUNC_INFO << "current task destroyed before it finished";
        m_currentTaskAddress = nullptr;
        scheduleNextTask();
    }
}

void CommunicationHandler::releaseCurrentTask()
{
    CommunicationTask *task = m_currentTask;
    m_currentTask = nullptr;
    m_currentTaskAddress = nullptr;
    if (!task) {
        return;
    }
    disconnect(task, nullptr, this, nullptr);
    disconnect(this, nullptr, task, nullptr);
    m_queue->removeTask(task);
    task->deleteLater();
}

void CommunicationHandler::scheduleNextTask()
{
    if (!m_nextTaskScheduled) {
        m_nextTaskScheduled = true;
        QTimer::singleShot(0, this, &CommunicationHandler::processNextTask);
    }
}

void CommunicationHandler::abandonTasks(const QString &errorText)
{
    for (CommunicationTask *task : m_queue->getTasks()) {
        task->onError(errorText);
    }
}

void CommunicationHandler::runSystemCommandFollowUp(const QByteArray &payload)
{
    if (payload.isEmpty()) {
        return;
    }
    const FollowUp followUp = followUpOf(quint8(payload.at(0)));
    if (followUp == FollowUp::None) {
        return;
    }
    if (lcComm().isDebugEnabled()) {
        qCDebug(lcComm) << "Executing post-write action for system command:" << payload.toHex();
    }
    if (followUp == FollowUp::Upload) {
        emit uploadRequestReceived();
    } else if (followUp == FollowUp::ReadTeachStatus) {
        emit readRequestReceived(teachStatusIndexes);
    }
}

void CommunicationHandler::onRequestUpload(VariableWrapper *var, uint subindex)
{
    Q_UNUSED(var)
    if (lcComm().isDebugEnabled() && m_currentTask) {
        qCDebug(lcComm) << Q_FUNC_INFO << m_currentTask->getVariableId()
                        << m_currentTask->getIndex() << subindex;
    }
    emit uploadRequestReceived();
}

void CommunicationHandler::addReadOnUiThread(const QPointer<VariableWrapper> &variable,
                                             quint32 subindex, bool isQualityRead)
{
    // The task is made where the variable lives. Whatever happens on the way back, the task is
    // not left behind: the handler takes it, or it is deleted on its own thread.
    struct HandOver
    {
        CommunicationTask *task = nullptr;
        ~HandOver()
        {
            if (task) {
                task->deleteLater();
            }
        }
    };
    const std::shared_ptr<PostBox> box = m_postBox;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this, box, variable, subindex, isQualityRead] {
            auto handOver = std::make_shared<HandOver>();
            if (variable) {
                handOver->task = new CommunicationTask(variable, subindex, CommunicationTask::Read);
            }
            // Runs on the handler's thread while the handler lives.
            box->post([this, handOver, isQualityRead] {
                CommunicationTask *task = std::exchange(handOver->task, nullptr);
                if (isQualityRead) {
                    m_qualityReadRequested = false;
                    m_qualityTask = task;
                }
                if (task) {
                    addTask(task);
                }
            });
        });
}

void CommunicationHandler::startPolling()
{
    if (!m_pollTimer) {
        m_pollTimer = new QTimer;
        // Precise: a coarse timer may fire up to 5 % late, and polled 49.5 times a second
        // instead of 50, a frame short every two seconds.
        m_pollTimer->setTimerType(Qt::PreciseTimer);
        connect(m_pollTimer, &QTimer::timeout, this, &CommunicationHandler::onTimer);
        // A timer must die on its own thread, and the thread may end before the handler.
        connect(
            QThread::currentThread(), &QThread::finished, m_pollTimer,
            [this] { deletePollTimer(); }, Qt::DirectConnection);
    }
    m_pollTimer->start(PollIntervalMs);
}

void CommunicationHandler::stopPolling()
{
    if (m_pollTimer) {
        deletePollTimer();
        m_measurementQuality = nullptr;
    }
}

void CommunicationHandler::deletePollTimer()
{
    delete m_pollTimer;
    m_pollTimer = nullptr;
}

void CommunicationHandler::onTimer()
{
    auto *poll = new CommunicationTask(nullptr, 0, CommunicationTask::ReadProcessData);
    poll->moveToThread(uiThread());
    addTask(poll);
    if (m_measurementQuality && !m_qualityReadRequested && !m_qualityTask) {
        m_qualityReadRequested = true;
        addReadOnUiThread(m_measurementQuality, 0, true);
    }
}
