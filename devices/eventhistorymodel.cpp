#include "devices/eventhistorymodel.h"

#include "devices/logcategory.h"

#include <QDebug>
#include <QSaveFile>

EventHistoryModel::EventHistoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int EventHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QHash<int, QByteArray> EventHistoryModel::roleNames() const
{
    return {
        {TimeRole, "time"},         {CodeRole, "code"},
        {CodeTextRole, "codeText"}, {ModeTextRole, "modeText"},
        {SeverityRole, "severity"}, {SeverityTextRole, "severityText"},
        {TextRole, "text"},         {DescriptionRole, "description"},
        {ActiveRole, "active"},     {DeviceRole, "device"},
    };
}

QVariant EventHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) {
        return {};
    }
    const Row &row = m_rows.at(index.row());
    const SensorEvent &event = row.event;
    switch (role) {
    case TimeRole:
        return event.time;
    case CodeRole:
        return event.code;
    case CodeTextRole:
        return SensorEvent::codeText(event.code);
    case ModeTextRole:
        return SensorEvent::modeText(event.mode);
    case SeverityRole:
        return SensorEvent::severityKey(event.severity);
    case SeverityTextRole:
        return SensorEvent::severityText(event.severity);
    case TextRole:
        return event.text(m_language);
    case DescriptionRole:
        return event.description(m_language);
    case ActiveRole:
        return row.active;
    case DeviceRole:
        return event.deviceName;
    default:
        return {};
    }
}

void EventHistoryModel::addEvent(const SensorEvent &event)
{
    qCInfo(lcDevices) << "Event" << SensorEvent::codeText(event.code)
                      << SensorEvent::severityKey(event.severity) << "mode" << event.mode
                      << event.text(QStringLiteral("en")) << "from" << event.deviceId;
    if (event.mode == SensorEvent::Disappears) {
        for (int row = 0; row < m_rows.size(); ++row) {
            Row &earlier = m_rows[row];
            if (earlier.active && earlier.event.code == event.code &&
                earlier.event.deviceId == event.deviceId) {
                earlier.active = false;
                announceRow(row);
            }
        }
    }
    if (m_rows.size() >= MaxEvents) {
        beginRemoveRows(QModelIndex(), 0, 0);
        m_rows.removeFirst();
        endRemoveRows();
    }
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
    m_rows.append({event, event.mode == SensorEvent::Appears});
    endInsertRows();
    emit countChanged();
}

void EventHistoryModel::endActiveEvents(const QString &deviceId)
{
    bool ended = false;
    for (int row = 0; row < m_rows.size(); ++row) {
        Row &entry = m_rows[row];
        if (entry.active && entry.event.deviceId == deviceId) {
            entry.active = false;
            announceRow(row);
            ended = true;
        }
    }
    if (ended) {
        emit countChanged();
    }
}

void EventHistoryModel::announceRow(int row)
{
    emit dataChanged(index(row), index(row), {ActiveRole});
}

void EventHistoryModel::setLanguage(const QString &language)
{
    m_language = language;
    if (!m_rows.isEmpty()) {
        emit dataChanged(index(0), index(m_rows.size() - 1));
    }
}

int EventHistoryModel::getActiveCount() const
{
    int count = 0;
    for (const Row &row : m_rows) {
        count += row.active ? 1 : 0;
    }
    return count;
}

void EventHistoryModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit countChanged();
}

QString EventHistoryModel::exportText() const
{
    QStringList lines;
    lines << tr("Time") + '\t' + tr("Severity") + '\t' + tr("Mode") + '\t' + tr("Code") + '\t' +
                 tr("Text") + '\t' + tr("Active") + '\t' + tr("Device");
    for (const Row &row : m_rows) {
        const SensorEvent &event = row.event;
        lines << QStringList{event.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                             SensorEvent::severityText(event.severity),
                             SensorEvent::modeText(event.mode),
                             SensorEvent::codeText(event.code),
                             event.text(m_language),
                             row.active ? tr("yes") : tr("no"),
                             event.deviceName}
                     .join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString EventHistoryModel::saveToFile(const QUrl &url) const
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    QSaveFile file(path);
    const QByteArray text = exportText().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text) != text.size() ||
        !file.flush() || !file.commit()) {
        qCWarning(lcDevices) << "Cannot save the events to" << path << file.errorString();
        return tr("Cannot save the events to %1: %2").arg(path, file.errorString());
    }
    qCInfo(lcDevices) << "Saved" << m_rows.size() << "events to" << path;
    return QString();
}
