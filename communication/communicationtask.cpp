#include "communication/communicationtask.h"

#include "communication/communicationmetatypes.h"
#include "communication/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

CommunicationTask::CommunicationTask(VariableWrapper *variable, quint32 subindex, Command command,
                                     QObject *parent)
    : CommunicationTask(variable, subindex, command, QByteArray(), parent)
{
}

CommunicationTask::CommunicationTask(Command command, const QByteArray &payload, QObject *parent)
    : CommunicationTask(nullptr, 0, command, payload, parent)
{
}

CommunicationTask::CommunicationTask(VariableWrapper *variable, quint32 subindex, Command command,
                                     const QByteArray &payload, QObject *parent)
    : QObject(parent)
    , m_variable(variable)
    , m_hasVariable(variable)
    , m_subindex(subindex)
    , m_effectiveSubindex(subindex)
    , m_command(command)
    , m_payload(payload)
{
    // Tasks are the first to cross threads; whoever makes one can rely on queued delivery.
    registerCommunicationMetaTypes();
    if (variable) {
        m_variableId = variable->getId();
        m_readable = variable->isReadable();
        m_writable = variable->isWritable();
        m_index = variable->getIndex();
        if (!variable->hasSubindexAccess()) {
            m_effectiveSubindex = 0;
        }
    }
}

CommunicationTask *CommunicationTask::isduRequest(Command command, quint16 index, quint8 subindex,
                                                  const QByteArray &payload)
{
    auto *task = new CommunicationTask(nullptr, subindex, command, payload);
    task->m_index = index;
    return task;
}

VariableWrapper *CommunicationTask::getVariable() const
{
    return m_variable.data();
}

bool CommunicationTask::advance(State from, State to)
{
    quint8 expected = from;
    return m_state.compare_exchange_strong(expected, to);
}

void CommunicationTask::finish(bool success, const QString &errorText)
{
    emit finished(success, m_index, m_subindex, errorText, m_variable.data());
}

void CommunicationTask::start()
{
    if (lcComm().isDebugEnabled()) {
        qCDebug(lcComm) << Q_FUNC_INFO << m_command << m_index << m_subindex;
    }
    if (!advance(Waiting, Started)) {
        return;
    }
    const int index = int(m_index);
    const int subindex = int(m_effectiveSubindex);
    switch (m_command) {
    case Read:
        emit taskRequestsRead(index, subindex);
        return;
    case Write:
        emit taskRequestsWrite(index, subindex, m_payload);
        return;
    case ReadProcessData:
        emit taskRequestsProcessData();
        return;
    case WriteProcessData:
        emit taskRequestsWriteProcessData(m_payload);
        return;
    case WriteMasterPassword:
        emit taskRequestWriteMasterPassword(m_payload);
        return;
    }
    // Nothing would ever answer, and a task that stays started holds up every task behind it.
    qCCritical(lcComm) << Q_FUNC_INFO << "bad command" << quint32(m_command);
    if (advance(Started, Finished)) {
        finish(false, tr("Unknown command %1").arg(quint32(m_command)));
    }
}

void CommunicationTask::onDataReceived(const QByteArray &data)
{
    if (!advance(Started, Finished)) {
        return;
    }
    m_receivedData = data;
    if (m_variable) {
        m_variable->setDataFromDevice(m_subindex, data);
    }
    finish(true, QString());
}

void CommunicationTask::onDataWritten()
{
    if (lcComm().isDebugEnabled()) {
        qCDebug(lcComm) << Q_FUNC_INFO;
    }
    if (advance(Started, Finished)) {
        finish(true, QString());
    }
}

void CommunicationTask::cancel()
{
    m_cancelled = true;
    onError(tr("Cancelled"));
}

void CommunicationTask::onIsduError(quint16 isduError)
{
    if (getState() != Finished) {
        m_isduError = isduError;
    }
}

void CommunicationTask::onError(const QString &errorText)
{
    if (lcComm().isDebugEnabled()) {
        qCDebug(lcComm) << Q_FUNC_INFO;
    }
    if (m_state.exchange(Finished) != Finished) {
        finish(false, errorText);
    }
}
