#include "communication/mavrocommcommunicationhandler.h"

#include "communication/isduerror.h"
#include "communication/logcategory.h"
#include "mavrocomm.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QHash>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace {

constexpr int BufferSize = 1024;
// A poll has no ISDU code; its failures are logged with this one.
constexpr quint16 PollIsduError = 0xFFFF;
// The sensor's data storage upload request.
constexpr quint16 UploadRequestEvent = 0xFF91;
constexpr quint8 PortStateMask = MST_STATUS_PORT_STATE_MASK;
constexpr quint8 OperatingPortState = 5;

// How the texts of failed transfers end; isduErrorOf reads the code back.
QString isduErrorSuffix(quint16 isduError)
{
    return QStringLiteral(" (code: %1)").arg(isduError);
}

uint8_t *bytes(QByteArray &buffer)
{
    return reinterpret_cast<uint8_t *>(buffer.data());
}

} // namespace

MavroCommCommunicationHandler::MavroCommCommunicationHandler(const SerialPortDescription &port,
                                                             QObject *parent)
    : CommunicationHandler(parent)
    , m_port(port)
{
}

QString MavroCommCommunicationHandler::libraryErrorText(int code)
{
    static const QHash<int, QString> texts = {
        {0, QStringLiteral("no error")},
        {-1, QStringLiteral("internal error")},
        {-2, QStringLiteral("mavroInterface is not found for connection")},
        {-3, QStringLiteral("not enough buffer size")},
        {-4, QStringLiteral("wrong input function parameter")},
        {-5, QStringLiteral("operation failed")},
        {-6, QStringLiteral("wrong data received or to send")},
        {-7, QStringLiteral("specific error")},
    };
    return texts.value(code, QStringLiteral("Undescribed mavroDll error"));
}

bool MavroCommCommunicationHandler::isLostConnection(int libraryError, quint16 isduError)
{
    // No communication, the adapter's own port and link faults, and the simulated link's
    // lost device.
    static const QSet<quint16> lostCodes = {0x1000, 0x1100, 0x4003, 0x4004, 0x4011, 0x4036, 0xEEAA};
    return libraryError == MAVROCOMM_ERROR_NOT_FOUND || isduError >= 0x8100 ||
           lostCodes.contains(isduError);
}

quint16 MavroCommCommunicationHandler::isduErrorOf(const QString &errorText)
{
    // A sensor's refusal ends as IsduError::text writes it (in any language), other failures
    // with the suffix.
    static const QRegularExpression suffix(
        QStringLiteral(" \\((?:code: (\\d+)|[^()]* 0x([0-9A-F]{4}))\\)$"));
    const QRegularExpressionMatch match = suffix.match(errorText);
    if (!match.hasMatch()) {
        return 0;
    }
    return match.capturedLength(1) > 0 ? quint16(match.captured(1).toUInt())
                                       : quint16(match.captured(2).toUInt(nullptr, 16));
}

void MavroCommCommunicationHandler::setLink(qint16 link)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, link] { setLink(link); }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker locker(&m_mutex);
    m_link = link;
    m_linkLost = false;
}

bool MavroCommCommunicationHandler::checkLink(const QString &notConnectedText)
{
    if (m_link < 0) {
        emit errorOccurred(notConnectedText);
        return false;
    }
    // Until the link is replaced, nothing more is sent to an adapter found gone.
    if (m_linkLost) {
        emit errorOccurred(tr("IOLink lost connection"));
        return false;
    }
    return true;
}

QString MavroCommCommunicationHandler::errorText() const
{
    return QString::fromUtf8(m_errorText);
}

void MavroCommCommunicationHandler::readEntryData(int index, int subIndex)
{
    QMutexLocker locker(&m_mutex);
    if (!checkLink(tr("IOLink not connected"))) {
        return;
    }
    if (lcComm().isDebugEnabled()) {
        qCDebug(lcComm) << Q_FUNC_INFO << "Reading:" << index << subIndex;
    }
    QByteArray buffer(BufferSize, '\0');
    // Stays 0 unless the sensor answered with an ISDU error: other failures are ordinary
    // communication errors as long as the adapter still answers.
    uint16_t isduError = 0;
    int16_t result = 0;
    {
        const LibraryCallWatch::Call call(callWatch(), LibraryCallWatch::IsduBudgetMs);
        result = mst_ReadOD(uint16_t(m_link), uint16_t(index), uint8_t(subIndex), bytes(buffer),
                            BufferSize, &isduError, m_errorText);
    }
    if (result < 0) {
        reportRequestError(result, isduError);
        return;
    }
    m_unansweredRequests = 0;
    buffer.truncate(result);
    emit valueReceived(buffer);
}

void MavroCommCommunicationHandler::writeEntryData(int index, int subIndex, QByteArray data)
{
    QMutexLocker locker(&m_mutex);
    if (!checkLink(tr("IOLink not connected"))) {
        return;
    }
    if (lcComm().isDebugEnabled()) {
        qCDebug(lcComm) << Q_FUNC_INFO << "Writing:" << index << subIndex << "len:" << data.size()
                        << data.toHex();
    }
    uint16_t isduError = 0;
    int16_t result = 0;
    {
        const LibraryCallWatch::Call call(callWatch(), LibraryCallWatch::IsduBudgetMs);
        result = mst_WriteOD(uint16_t(m_link), uint16_t(index), uint8_t(subIndex), bytes(data),
                             uint16_t(qMin(data.size(), 0xFFFF)), &isduError, m_errorText);
    }
    if (result < 0) {
        reportRequestError(result, isduError, false);
        qCWarning(lcComm) << "Writing failed for index:" << index << subIndex;
        return;
    }
    m_unansweredRequests = 0;
    startRecentWrite();
    emit writeFinished();
}

void MavroCommCommunicationHandler::pollProcessData()
{
    QMutexLocker locker(&m_mutex);
    if (!checkLink(tr("IOLink not conected"))) {
        return;
    }
    QByteArray buffer(BufferSize, '\0');
    uint8_t status = 0;
    int16_t count = 0;
    {
        const LibraryCallWatch::Call call(callWatch(), LibraryCallWatch::StatusBudgetMs);
        count = mst_GetStatus(uint16_t(m_link), &status, bytes(buffer), BufferSize, m_errorText);
    }
    const qint64 receivedNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
    if (count < 0) {
        qCInfo(lcComm) << "Poll Error: " << count << errorText();
        reportPollError(count);
        return;
    }
    m_failedPolls = 0;
    const bool eventPending = status & MST_STATUS_EVENT_PENDING;
    const bool inputInvalid = status & MST_STATUS_PD_IN_INVALID;
    if (inputInvalid || (status & PortStateMask) != OperatingPortState) {
        qCCritical(lcComm) << Q_FUNC_INFO << "Sensor inaccessible: status event" << eventPending
                           << "invalid" << inputInvalid << "state" << (status & PortStateMask)
                           << "bytes" << count;
        m_failedPolls = 0;
        m_linkLost = true;
        emit alertReceived(tr("IO-Link device inaccessible on %1.").arg(m_port.systemLocation));
        emit connectionError(tr("IOLink device disconnected"));
        abandonTasks(tr("IOLink lost connection"));
        return;
    }
    if (eventPending) {
        uint8_t qualifier = 0;
        uint16_t code = 0;
        int16_t result = 0;
        {
            const LibraryCallWatch::Call call(callWatch(), LibraryCallWatch::StatusBudgetMs);
            result = mst_ReadEvent(uint16_t(m_link), &qualifier, &code, m_errorText);
        }
        if (result < 0) {
            qCWarning(lcComm) << Q_FUNC_INFO << "EVENT: Ignoring ReadEvent error:" << result
                              << errorText();
        } else {
            qCInfo(lcComm) << "EVENT RECEIVED: ("
                           << "instance" << (qualifier & 0x07) << "source"
                           << ((qualifier >> 3) & 0x01) << "type" << ((qualifier >> 4) & 0x03)
                           << "mode" << (qualifier >> 6) << ") Code:" << Qt::showbase << Qt::hex
                           << code;
            const ushort mode = qualifier >> 6;
            const ushort type = (qualifier >> 4) & 0x03;
            if (code != UploadRequestEvent) {
                emit eventReceived(code, mode, type);
            } else if (!m_recentWrite) {
                emit eventReceived(code, mode, type);
                emit uploadRequestReceived();
            }
        }
    }
    if (count > 0) {
        buffer.truncate(count);
        emit processDataReceived(buffer, receivedNs);
    }
    emit valueReceived(QByteArray());
}

void MavroCommCommunicationHandler::writeProcessData(QByteArray data)
{
    QMutexLocker locker(&m_mutex);
    if (!checkLink(tr("IOLink not connected"))) {
        return;
    }
    if (lcComm().isDebugEnabled()) {
        qCDebug(lcComm) << Q_FUNC_INFO << "Writing PD:"
                        << "len:" << data.size() << data.toHex();
    }
    int16_t result = 0;
    {
        const LibraryCallWatch::Call call(callWatch(), LibraryCallWatch::StatusBudgetMs);
        result = mst_SetPDValue(uint16_t(m_link), bytes(data), uint16_t(qMin(data.size(), 0xFFFF)),
                                m_errorText);
    }
    if (result < 0) {
        qCWarning(lcComm) << "Writing PD failed:" << result << errorText();
    }
    emit writeFinished();
}

void MavroCommCommunicationHandler::reportError(int libraryError, quint16 isduError)
{
    qCCritical(lcComm) << "MavroComm error: " << m_port.systemLocation
                       << "mavroDll err:" << libraryError << libraryErrorText(libraryError)
                       << "ISDU err:" << isduError << errorText();
}

void MavroCommCommunicationHandler::reportRequestError(int libraryError, quint16 isduError,
                                                       bool alertRefusal)
{
    reportError(libraryError, isduError);
    const QString text = errorText();
    // A sensor that refuses says why: the task's failure tells it (a write's alert names the
    // parameter), and reads are alerted here with the meaning.
    if (IsduError::isDeviceError(isduError)) {
        m_unansweredRequests = 0;
        if (alertRefusal) {
            emit alertReceived(tr("IO-Link error on %1.\n\n%2.")
                                   .arg(m_port.systemLocation, IsduError::text(isduError)));
        }
        emit isduErrorReceived(isduError);
        emit errorOccurred(IsduError::text(isduError));
        return;
    }
    const QString detail = text + isduErrorSuffix(isduError);
    if (isLostConnection(libraryError, isduError) || (isduError == 0 && !linkAnswers())) {
        reportLostConnection(detail);
        return;
    }
    if (isduError != 0) {
        // The adapter or the link answered with an ISDU error of its own.
        emit isduErrorReceived(isduError);
        m_unansweredRequests = 0;
        emit alertReceived(tr("IO-Link error on %1.\n\nISDU error: %2, code: %3.")
                               .arg(m_port.systemLocation, text)
                               .arg(isduError));
    } else if (++m_unansweredRequests >= MaxUnansweredRequests) {
        reportLostConnection(
            tr("The sensor did not answer %n requests in a row.", nullptr, m_unansweredRequests) +
            QStringLiteral("\n") + detail);
        return;
    } else {
        emit alertReceived(tr("IO-Link error on %1.").arg(m_port.systemLocation) +
                           QStringLiteral("\n\n") + text);
    }
    emit errorOccurred(tr("IOLink communication error") + QStringLiteral(":\n\n") + detail);
}

void MavroCommCommunicationHandler::reportPollError(int libraryError)
{
    reportError(libraryError, PollIsduError);
    if (m_failedPolls++ == 0) {
        m_pollsFailingFor.start();
    }
    const QString text = errorText();
    if (m_failedPolls >= MaxFailedPolls) {
        reportLostConnection(tr("%n polls in a row failed.", nullptr, m_failedPolls) +
                             QStringLiteral("\n") + text);
    } else if (m_pollsFailingFor.elapsed() >= MaxFailingPollsMs) {
        reportLostConnection(tr("Polls failed for %1 ms.").arg(m_pollsFailingFor.elapsed()) +
                             QStringLiteral("\n") + text);
    } else {
        // Tried again with the next poll.
        emit errorOccurred(tr("IOLink communication error") + QStringLiteral(":\n\n") + text);
    }
}

void MavroCommCommunicationHandler::reportLostConnection(const QString &detail)
{
    qCCritical(lcComm) << "Serial device disconnected:" << m_port.systemLocation << detail;
    m_linkLost = true;
    m_failedPolls = 0;
    m_unansweredRequests = 0;
    emit alertReceived(connectionLostText(m_port.systemLocation, detail));
    emit connectionError(tr("IOLink lost connection") + QStringLiteral(":\n\n") + detail);
    abandonTasks(tr("IOLink lost connection"));
}

QString MavroCommCommunicationHandler::connectionLostText(const QString &devicePath,
                                                          const QString &detail)
{
    return tr("Connection lost on %1.").arg(devicePath) + QStringLiteral("\n\n") + detail;
}

// A failure without an ISDU code is either a request the sensor did not serve or an adapter
// that hung up; a status read, as the poll makes it, tells the two apart.
bool MavroCommCommunicationHandler::linkAnswers()
{
    QByteArray buffer(BufferSize, '\0');
    uint8_t status = 0;
    const LibraryCallWatch::Call call(callWatch(), LibraryCallWatch::StatusBudgetMs);
    const int16_t count =
        mst_GetStatus(uint16_t(m_link), &status, bytes(buffer), BufferSize, m_errorText);
    return count >= 0 && (status & PortStateMask) == OperatingPortState;
}

void MavroCommCommunicationHandler::startRecentWrite()
{
    // One timer for all writes: each write restarts it, so the flag lasts 50 ms after the
    // latest write.
    if (!m_recentWriteTimer) {
        m_recentWriteTimer = new QTimer(this);
        m_recentWriteTimer->setSingleShot(true);
        m_recentWriteTimer->setInterval(RecentWriteMs);
        connect(m_recentWriteTimer, &QTimer::timeout, this, [this] { m_recentWrite = false; });
    }
    m_recentWrite = true;
    m_recentWriteTimer->start();
}
