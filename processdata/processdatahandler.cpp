#include "processdata/processdatahandler.h"

#include "processdata/logcategory.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/conditionwrapper.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <QVector>

#include <cmath>

namespace {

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

} // namespace

ProcessDataHandler::ProcessDataHandler(QObject *parent)
    : QObject(parent)
    , m_translate([](const QString &textId) { return textId; })
{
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
    emit processDataRefsChanged();
}

void ProcessDataHandler::setTranslator(const Translator &translator)
{
    m_translate = translator ? translator : [](const QString &textId) { return textId; };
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

void ProcessDataHandler::onProcessDataReceived(QByteArray data)
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO << data.toHex(' ');
    }
    // The first frame ever has no frame before it; after start() the timer runs from there.
    qint64 interval = 0;
    if (m_frameTimer.isValid()) {
        interval = m_frameTimer.restart();
    } else {
        m_frameTimer.start();
    }
    for (const QPointer<ProcessDataWrapper> &wrapper : m_processDataWrappers) {
        if (wrapper) {
            wrapper->setData(data, interval);
        }
    }
    QByteArray out;
    if (getOutputData(out)) {
        emit outputFrameReady(out);
    }
}

void ProcessDataHandler::start()
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO << "paused" << m_paused;
    }
    // Resuming continues the recording begun by the first start, so its start time holds.
    if (!m_paused) {
        m_startTime = QDateTime::currentDateTime();
        clear();
    }
    m_frameTimer.start();
    m_paused = false;
    m_running = true;
    emit runningChanged(true);
}

void ProcessDataHandler::pause()
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO;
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
}

void ProcessDataHandler::stop()
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO;
    }
    m_paused = false;
    m_running = false;
    emit runningChanged(false);
}

QString ProcessDataHandler::getExportText() const
{
    struct Column
    {
        QString header;
        QVector<QPointF> points;
    };
    QList<Column> columns;
    int rows = 0;
    for (const ProcessDataRefWrapper *ref : alive(m_processDataRefs)) {
        if (!ref->getConditionApplies()) {
            continue;
        }
        for (const ProcessDataRecordItemInfoWrapper *info : ref->getInfos()) {
            columns.append({m_translate(info->getId()), info->getChartPoints()});
            rows = qMax(rows, columns.last().points.size());
        }
    }

    QString text;
    const auto cell = [&text](const QString &content) {
        text += content;
        text += QLatin1String("; ");
    };
    cell(QStringLiteral("Start time"));
    cell(QStringLiteral("Time[ms]"));
    for (const Column &column : columns) {
        cell(column.header);
    }
    text += '\n';
    // Every row has every cell, empty where a column has no point, so that no value slides
    // under another column's header.
    for (int row = 0; row < rows; ++row) {
        cell(row == 0 ? m_startTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString());
        QString time;
        for (const Column &column : columns) {
            if (row < column.points.size()) {
                time = QString::number(qint64(column.points.at(row).x()));
                break;
            }
        }
        cell(time);
        for (const Column &column : columns) {
            const double y = row < column.points.size() ? column.points.at(row).y() : NAN;
            cell(std::isfinite(y) ? QString::number(y, 'g', 6) : QString());
        }
        text += '\n';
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

void ProcessDataHandler::saveToFile(QUrl path)
{
    qCInfo(lcProcessData) << Q_FUNC_INFO << path;
    const QString text = getExportText();
    putOnClipboard(text);
    // Written beside the target and renamed over it at the end: a failed save leaves an
    // earlier file whole.
    QSaveFile file(path.toLocalFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(lcProcessData) << "can not open" << path << file.errorString();
        return;
    }
    QTextStream stream(&file);
    stream << text;
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        qCWarning(lcProcessData) << "can not write" << path << file.errorString();
    }
}
