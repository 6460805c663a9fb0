#include "processdata/processdatahandler.h"

#include "base/wholefile.h"
#include "processdata/logcategory.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "processdata/recordingformat.h"
#include "variables/conditionwrapper.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

constexpr qint64 nsPerMs = 1000000;

template<typename T>
QList<T *> alive(const QList<QPointer<T>> &held)
{
    QList<T *> result;
    for (const QPointer<T> &pointer : held) {
        if (pointer) {
            result.append(pointer.data());
        }
    }
    return result;
}

template<typename T>
QList<QPointer<T>> held(const QList<T *> &pointers)
{
    QList<QPointer<T>> result;
    for (T *pointer : pointers) {
        result.append(pointer);
    }
    return result;
}

qint64 nowNs()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
}

qint64 roundedMs(qint64 ns)
{
    return (ns + (ns < 0 ? -nsPerMs : nsPerMs) / 2) / nsPerMs;
}

QString identity(const QString &id)
{
    return id;
}

} // namespace

ProcessDataHandler::ProcessDataHandler(QObject *parent)
    : QObject(parent)
    , m_translate(identity)
    , m_translateUnit(identity)
{
    anchorClock();
    m_flushTimer.setInterval(int(ProcessDataRecorder::FlushIntervalMs));
    connect(&m_flushTimer, &QTimer::timeout, this, &ProcessDataHandler::onFlushTimer);
    m_pauseMarkTimer.setSingleShot(true);
    m_pauseMarkTimer.setInterval(int(PauseMarkDelayMs));
    connect(&m_pauseMarkTimer, &QTimer::timeout, this, &ProcessDataHandler::markPause);
}

ProcessDataHandler::~ProcessDataHandler()
{
    stop();
}

QList<QObject *> ProcessDataHandler::getProcessDataRefs() const
{
    QList<QObject *> refs;
    for (ProcessDataRefWrapper *ref : alive(m_processDataRefs)) {
        refs.append(ref);
    }
    return refs;
}

void ProcessDataHandler::setProcessDataWrappers(const QList<ProcessDataWrapper *> &wrappers)
{
    if (alive(m_processDataWrappers) != wrappers) {
        m_processDataWrappers = held(wrappers);
    }
}

void ProcessDataHandler::setProcessDataRefs(const QList<ProcessDataRefWrapper *> &refs)
{
    const QList<ProcessDataRefWrapper *> old = alive(m_processDataRefs);
    if (old == refs) {
        return;
    }
    for (ProcessDataRefWrapper *ref : old) {
        disconnect(this, &ProcessDataHandler::runningChanged, ref,
                   &ProcessDataRefWrapper::runningChanged);
    }
    m_processDataRefs = held(refs);
    for (ProcessDataRefWrapper *ref : refs) {
        connect(this, &ProcessDataHandler::runningChanged, ref,
                &ProcessDataRefWrapper::runningChanged);
    }
    // The window's rows belong to the values shown before.
    clearWindow();
    m_columns.clear();
    emit processDataRefsChanged();
}

void ProcessDataHandler::setTranslator(const Translator &text, const Translator &unit)
{
    m_translate = text ? text : identity;
    m_translateUnit = unit ? unit : identity;
}

bool ProcessDataHandler::getOutputData(QByteArray &out) const
{
    // Only the layout the sensor is configured for: another one's output frame would be read
    // with the wrong bits.
    for (const QPointer<ProcessDataWrapper> &wrapper : m_processDataWrappers) {
        if (!wrapper) {
            continue;
        }
        const ConditionWrapper *condition = wrapper->getCondition();
        if ((!condition || condition->applies()) && wrapper->getOutputData(out)) {
            return true;
        }
    }
    return false;
}

void ProcessDataHandler::onProcessDataReceived(QByteArray data, qint64 receivedNs)
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO << data.toHex(' ') << receivedNs;
    }
    const bool ofTheRun = isOfTheRun(receivedNs);
    if (!ofTheRun) {
        markPause();
    }
    // The first frame ever has no frame before it.
    const qint64 interval = m_lastFrameNs < 0 ? 0 : roundedMs(receivedNs - m_lastFrameNs);
    m_lastFrameNs = receivedNs;
    for (const QPointer<ProcessDataWrapper> &wrapper : m_processDataWrappers) {
        if (wrapper) {
            wrapper->setData(data, interval);
        }
    }
    if (ofTheRun) {
        recordFrame(receivedNs);
    }
    QByteArray out;
    if (getOutputData(out)) {
        emit outputFrameReady(out);
    }
}

bool ProcessDataHandler::isOfTheRun(qint64 receivedNs) const
{
    // Frames cross from the worker a little after they arrived: one that arrived before a
    // start or resume belongs to the pause (recorded, it would stand before the mark that ends
    // it), one that arrived before a pause to the run.
    return receivedNs >= m_runningSinceNs && (m_running || receivedNs < m_pausedAtNs);
}

void ProcessDataHandler::markPause()
{
    if (m_pausedAtNs < 0) {
        return;
    }
    m_pauseMarkTimer.stop();
    addEvent(m_pausedAtNs, QStringLiteral("Paused"));
    m_pausedAtNs = -1;
}

QList<ProcessDataRecordItemInfoWrapper *> ProcessDataHandler::currentColumns() const
{
    QList<ProcessDataRecordItemInfoWrapper *> columns;
    for (const ProcessDataRefWrapper *ref : alive(m_processDataRefs)) {
        if (ref->getConditionApplies()) {
            columns += ref->getInfos();
        }
    }
    return columns;
}

void ProcessDataHandler::recordFrame(qint64 receivedNs)
{
    const QList<ProcessDataRecordItemInfoWrapper *> columns = currentColumns();
    if (columnsDiffer(columns)) {
        takeColumns(columns, receivedNs);
    }
    if (m_lastRecordedNs >= 0 && receivedNs - m_lastRecordedNs > GapMs * nsPerMs) {
        addEvent(receivedNs, QStringLiteral("No process data for %1 ms")
                                 .arg(roundedMs(receivedNs - m_lastRecordedNs)));
    }
    m_lastRecordedNs = receivedNs;
    beginWindowAt(receivedNs);
    QStringList cells;
    cells.reserve(columns.size() + 1);
    const double timeMs = double(receivedNs - m_windowStartNs) / double(nsPerMs);
    for (ProcessDataRecordItemInfoWrapper *info : columns) {
        cells.append(info->getRecordedText());
        if (!info->isOutput()) {
            info->record(timeMs);
        }
    }
    cells.append(QString());
    addRow(receivedNs, RecordingFormat::cells(cells), true);
}

bool ProcessDataHandler::columnsDiffer(
    const QList<ProcessDataRecordItemInfoWrapper *> &columns) const
{
    // A column whose info has gone differs too.
    if (columns.size() != m_columns.size()) {
        return true;
    }
    for (int i = 0; i < columns.size(); ++i) {
        if (m_columns.at(i) != columns.at(i)) {
            return true;
        }
    }
    return false;
}

void ProcessDataHandler::takeColumns(const QList<ProcessDataRecordItemInfoWrapper *> &columns,
                                     qint64 nowNs)
{
    const bool changed = !m_columns.isEmpty();
    if (changed) {
        addEvent(nowNs, QStringLiteral("Process data layout changed"));
    }
    // The window holds one layout: the rows before belong to another header.
    clearWindow();
    m_columns = held(columns);
    if (changed && isRecording() && !m_recorder.append(headerLine(), false, nowNs / nsPerMs)) {
        failRecording();
    }
}

void ProcessDataHandler::addRow(qint64 receivedNs, const QString &cells, bool isDataRow)
{
    if (!m_columns.isEmpty()) {
        beginWindowAt(receivedNs);
        m_window.push_back({receivedNs, wallTime(receivedNs).toMSecsSinceEpoch(), cells});
        trimWindow(receivedNs);
    }
    if (!isRecording()) {
        return;
    }
    if (m_recordingStartNs < 0) {
        m_recordingStartNs = receivedNs;
    }
    const QString row = RecordingFormat::row(wallTime(receivedNs),
                                             roundedMs(receivedNs - m_recordingStartNs), cells);
    if (!m_recorder.append(row, isDataRow, receivedNs / nsPerMs)) {
        failRecording();
    }
}

void ProcessDataHandler::addEvent(qint64 atNs, const QString &text)
{
    // An event is no earlier than the frames before it, so that the rows stay in time order.
    atNs = qMax(atNs, m_lastFrameNs);
    QStringList cells;
    for (int i = 0; i < m_columns.size(); ++i) {
        cells.append(QString());
    }
    cells.append(RecordingFormat::quoted(text));
    addRow(atNs, RecordingFormat::cells(cells), false);
}

void ProcessDataHandler::trimWindow(qint64 newestNs)
{
    // As long as the longest chart; outputs have none.
    qint64 windowMs = 0;
    for (const ProcessDataRecordItemInfoWrapper *info : alive(m_columns)) {
        if (!info->isOutput()) {
            windowMs = qMax(windowMs, info->getWindowLength());
        }
    }
    if (windowMs == 0) {
        windowMs = ProcessDataRecordItemInfoWrapper::DefaultWindowMs;
    }
    while (!m_window.empty() && newestNs - m_window.front().receivedNs >= windowMs * nsPerMs) {
        m_window.pop_front();
    }
}

void ProcessDataHandler::beginWindowAt(qint64 ns)
{
    // The window's first row, an event too, is the start its times count from.
    if (m_windowStartNs < 0) {
        m_windowStartNs = ns;
        m_startTime = wallTime(ns);
    }
}

void ProcessDataHandler::clearWindow()
{
    m_window.clear();
    m_windowStartNs = -1;
    m_startTime = QDateTime();
}

QDateTime ProcessDataHandler::wallTime(qint64 ns) const
{
    return QDateTime::fromMSecsSinceEpoch(m_anchorWallMs + roundedMs(ns - m_anchorNs));
}

void ProcessDataHandler::anchorClock()
{
    m_anchorNs = nowNs();
    m_anchorWallMs = QDateTime::currentMSecsSinceEpoch();
}

void ProcessDataHandler::start()
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO << "paused" << m_paused;
    }
    // Resuming continues the recording begun by the first start, after a gap that says so.
    if (m_paused) {
        markPause();
        addEvent(nowNs(), QStringLiteral("Resumed"));
    } else {
        anchorClock();
        for (ProcessDataRefWrapper *ref : alive(m_processDataRefs)) {
            ref->clear();
        }
        clearWindow();
    }
    m_lastRecordedNs = -1;
    m_runningSinceNs = nowNs();
    m_paused = false;
    m_running = true;
    emit runningChanged(true);
}

void ProcessDataHandler::pause()
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO;
    }
    // The mark waits for the first frame that arrived after this instant (or the resume, the
    // end or a short while), so that the frames before it, still on their way, are recorded
    // before it.
    if (m_running) {
        m_pausedAtNs = nowNs();
        m_pauseMarkTimer.start();
    }
    m_paused = true;
    m_running = false;
    emit runningChanged(false);
}

void ProcessDataHandler::clear()
{
    for (ProcessDataRefWrapper *ref : alive(m_processDataRefs)) {
        ref->clear();
    }
    clearWindow();
    emit cleared();
}

void ProcessDataHandler::stop()
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO;
    }
    endRecording(QStringLiteral("Connection ended"));
    m_paused = false;
    m_running = false;
    emit runningChanged(false);
}

QString ProcessDataHandler::headerLine() const
{
    QStringList cells{RecordingFormat::timeHeader, RecordingFormat::elapsedHeader};
    const QList<ProcessDataRecordItemInfoWrapper *> columns =
        m_columns.isEmpty() ? currentColumns() : alive(m_columns);
    for (const ProcessDataRecordItemInfoWrapper *info : columns) {
        cells.append(RecordingFormat::quoted(RecordingFormat::columnHeader(
            m_translate(info->getId()),
            info->getUnit().isEmpty() ? QString() : m_translateUnit(info->getUnit()))));
    }
    cells.append(RecordingFormat::eventHeader);
    return RecordingFormat::line(cells);
}

QString ProcessDataHandler::getExportText() const
{
    QString text = headerLine();
    for (const WindowRow &row : m_window) {
        text += RecordingFormat::row(QDateTime::fromMSecsSinceEpoch(row.wallMs),
                                     roundedMs(row.receivedNs - m_windowStartNs), row.cells);
    }
    return text;
}

void ProcessDataHandler::copyToClipboard()
{
    qCInfo(lcProcessData) << Q_FUNC_INFO;
    putOnClipboard(getExportText());
}

void ProcessDataHandler::putOnClipboard(const QString &text)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        qCWarning(lcProcessData) << Q_FUNC_INFO
                                 << "** WARNING: no clipboard without a GUI application";
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

QString ProcessDataHandler::csvPath(const QUrl &url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".csv") : path;
}

void ProcessDataHandler::saveToFile(QUrl path)
{
    qCInfo(lcProcessData) << Q_FUNC_INFO << path;
    const QString text = getExportText();
    putOnClipboard(text);
    // Written beside the target and renamed over it at the end: a failed save leaves an
    // earlier file whole.
    const QString file = csvPath(path);
    QString error;
    const WholeFile::Result result = WholeFile::write(file, text.toUtf8(), &error);
    if (result != WholeFile::Written) {
        qCWarning(lcProcessData) << (result == WholeFile::NotOpened ? "can not open"
                                                                    : "can not write")
                                 << path << error;
        emit saveFailed(tr("Cannot save %1: %2").arg(file, error));
    }
}

QUrl ProcessDataHandler::recordingFileIn(const QUrl &folder, const QString &sensorName) const
{
    QString name = sensorName.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[^\\w.-]+")), QStringLiteral("_"));
    if (name.isEmpty()) {
        name = QStringLiteral("processdata");
    }
    const QDir dir(folder.isLocalFile() ? folder.toLocalFile() : folder.toString());
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path = dir.filePath(name + QLatin1Char('_') + stamp + QStringLiteral(".csv"));
    // Two recordings begun within a second of each other get files of their own.
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = dir.filePath(QStringLiteral("%1_%2-%3.csv").arg(name, stamp).arg(n));
    }
    return QUrl::fromLocalFile(path);
}

bool ProcessDataHandler::startRecording(QUrl path)
{
    qCInfo(lcProcessData) << Q_FUNC_INFO << path;
    endRecording(QStringLiteral("Recording stopped"));
    // The header names the columns of the values shown now; a new layout brings a new one.
    const QList<ProcessDataRecordItemInfoWrapper *> columns = currentColumns();
    if (columnsDiffer(columns)) {
        takeColumns(columns, nowNs());
    }
    const QString file = csvPath(path);
    QString error;
    if (!m_recorder.open(file, &error)) {
        qCWarning(lcProcessData) << "can not open" << file << error;
        emit recordingFailed(tr("Can not record to %1: %2").arg(file, error));
        emit recordingChanged();
        return false;
    }
    anchorClock();
    m_recordingStartNs = -1;
    m_recordingOpenedNs = nowNs();
    m_recordingEndedNs = -1;
    if (!m_recorder.append(headerLine(), false, m_recordingOpenedNs / nsPerMs) ||
        !m_recorder.flush()) {
        failRecording();
        return false;
    }
    m_flushTimer.start();
    emit recordingChanged();
    emit recordingProgressChanged();
    return true;
}

void ProcessDataHandler::stopRecording()
{
    qCInfo(lcProcessData) << Q_FUNC_INFO;
    endRecording(QStringLiteral("Recording stopped"));
}

void ProcessDataHandler::endRecording(const QString &mark)
{
    markPause();
    if (!isRecording()) {
        return;
    }
    addEvent(nowNs(), mark);
    m_flushTimer.stop();
    m_recordingEndedNs = nowNs();
    const QString path = m_recorder.getPath();
    const qint64 rows = m_recorder.getRows();
    if (!m_recorder.close()) {
        failRecording();
        return;
    }
    qCInfo(lcProcessData) << "Recorded" << rows << "rows to" << path;
    emit recordingProgressChanged();
    emit recordingChanged();
}

void ProcessDataHandler::failRecording()
{
    const QString reason = m_recorder.getError();
    const QString path = m_recorder.getPath();
    m_recorder.close();
    m_flushTimer.stop();
    m_recordingEndedNs = nowNs();
    qCWarning(lcProcessData) << "can not write" << path << reason;
    emit recordingFailed(tr("Recording to %1 ended: %2").arg(path, reason));
    emit recordingChanged();
}

void ProcessDataHandler::onFlushTimer()
{
    if (!m_recorder.flush()) {
        failRecording();
        return;
    }
    emit recordingProgressChanged();
}

double ProcessDataHandler::getRecordingMs() const
{
    if (m_recordingOpenedNs < 0) {
        return 0.0;
    }
    return double(roundedMs((isRecording() ? nowNs() : m_recordingEndedNs) - m_recordingOpenedNs));
}
