#include "parametersets/isdulink.h"

#include "communication/communicationhandler.h"
#include "communication/communicationtask.h"
#include "devices/iolinkdevice.h"
#include "parametersets/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

IsduLink::IsduLink(IOLinkDevice *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
    if (device) {
        // A device deleted with a request under way answers nothing more.
        connect(device, &QObject::destroyed, this, [this] {
            if (m_awaiting) {
                m_awaiting = false;
                if (m_task) {
                    m_task->disconnect(this);
                }
                m_task = nullptr;
                finishCurrent({false, {}, 0, tr("The sensor is no longer there.")});
            }
        });
    }
}

IsduLink::~IsduLink()
{
    if (m_task) {
        m_task->disconnect(this);
        m_task->cancel();
    }
}

IOLinkDevice *IsduLink::getDevice() const
{
    return m_device;
}

bool IsduLink::isConnected() const
{
    return m_device && m_device->getState() == QLatin1String("connected") &&
           m_device->getCommunicationHandler();
}

void IsduLink::run(const QList<IsduRequest> &requests,
                   const std::function<bool(int, const IsduResult &)> &each,
                   const std::function<void()> &done)
{
    Q_ASSERT(!m_running);
    m_requests = requests;
    m_each = each;
    m_done = done;
    m_position = 0;
    m_running = true;
    QMetaObject::invokeMethod(this, &IsduLink::sendNext, Qt::QueuedConnection);
}

void IsduLink::sendNext()
{
    if (m_position >= m_requests.size()) {
        m_running = false;
        const std::function<void()> done = m_done;
        m_each = nullptr;
        m_done = nullptr;
        if (done) {
            done();
        }
        return;
    }
    if (!isConnected()) {
        finishCurrent({false, {}, 0, tr("The sensor is not connected.")});
        return;
    }
    const IsduRequest &request = m_requests.at(m_position);
    CommunicationTask *task = CommunicationTask::isduRequest(
        request.kind == IsduRequest::Write ? CommunicationTask::Write : CommunicationTask::Read,
        request.index, request.subindex, request.data);
    m_task = task;
    m_awaiting = true;
    // The outcome may come from the handler's thread (a lost link ends every task there) and
    // find the task deleted meanwhile; it still ends this request.
    const int position = m_position;
    const QPointer<CommunicationTask> guard(task);
    connect(task, &CommunicationTask::finished, this,
            [this, guard, position](bool success, uint, uint, const QString &errorText) {
                if (!m_awaiting || position != m_position) {
                    return;
                }
                m_awaiting = false;
                m_task = nullptr;
                finishCurrent({success, guard ? guard->getReceivedData() : QByteArray(),
                               success || !guard ? quint16(0) : guard->getIsduError(), errorText});
            });
    if (lcParameterSets().isDebugEnabled()) {
        qCDebug(lcParameterSets) << (request.kind == IsduRequest::Write ? "write" : "read")
                                 << request.index << request.subindex << request.data.toHex();
    }
    CommunicationHandler *handler = m_device->getCommunicationHandler();
    QMetaObject::invokeMethod(
        handler, [handler, task] { handler->addTask(task); }, Qt::QueuedConnection);
}

void IsduLink::finishCurrent(const IsduResult &result)
{
    const int position = m_position++;
    const bool goOn = m_each ? m_each(position, result) : true;
    if (!goOn) {
        m_position = m_requests.size();
    }
    // Back through the event loop, so that a long run never deepens the stack.
    QMetaObject::invokeMethod(this, &IsduLink::sendNext, Qt::QueuedConnection);
}
