#include "communication/communicationlistmodel.h"

#include "communication/logcategory.h"

#include <QDebug>

CommunicationListModel::CommunicationListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CommunicationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant CommunicationListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return QVariant();
    }
    const CommunicationEntry &entry = m_entries.at(index.row());
    switch (role) {
    case CommandRole:
        switch (entry.command) {
        case CommunicationEntry::Read:
            return QStringLiteral("read");
        case CommunicationEntry::Write:
            return QStringLiteral("write");
        }
        return QStringLiteral("undefined");
    case MessageRole:
        return entry.message;
    case OriginRole:
        switch (entry.origin) {
        case CommunicationEntry::Local:
            return QStringLiteral("local");
        case CommunicationEntry::Remote:
            return QStringLiteral("remote");
        }
        return QStringLiteral("undefined");
    case IndexRole:
        return entry.index;
    case SubIndexRole:
        return entry.subIndex;
    case PayloadLengthRole:
        return entry.payloadLength;
    case TimeRole:
        return entry.time;
    case ErrorRole:
        return entry.errorText;
    case MessageTextRole:
        return QString::fromLatin1(entry.message.toHex(' ').toUpper());
    }
    return QVariant();
}

QHash<int, QByteArray> CommunicationListModel::roleNames() const
{
    return {{CommandRole, "command"},
            {MessageRole, "message"},
            {OriginRole, "origin"},
            {IndexRole, "ioLinkIndex"},
            {SubIndexRole, "ioLinkSubIndex"},
            {PayloadLengthRole, "payloadLength"},
            {TimeRole, "time"},
            {ErrorRole, "error"},
            {MessageTextRole, "messageText"}};
}

void CommunicationListModel::clear()
{
    qCDebug(lcComm) << Q_FUNC_INFO;
    beginResetModel();
    m_entries.clear();
    endResetModel();
    emit countChanged();
}

void CommunicationListModel::addEntry(int index, int subIndex, CommunicationEntry::Origin origin,
                                      CommunicationEntry::Command command,
                                      const QByteArray &message)
{
    CommunicationEntry entry;
    entry.command = command;
    entry.message = message;
    entry.origin = origin;
    entry.index = quint32(index);
    entry.subIndex = quint32(subIndex);
    entry.time = QDateTime::currentDateTime();
    addLogged(entry);
}

void CommunicationListModel::addLogged(const CommunicationEntry &logged)
{
    CommunicationEntry entry = logged;
    entry.payloadLength = quint32(entry.message.size());
    if (m_entries.size() >= MaxEntries) {
        beginRemoveRows(QModelIndex(), 0, 0);
        m_entries.removeFirst();
        endRemoveRows();
    }
    beginInsertRows(QModelIndex(), m_entries.size(), m_entries.size());
    m_entries.append(entry);
    endInsertRows();
    emit countChanged();
}

QString CommunicationListModel::toText() const
{
    QStringList lines;
    for (int row = 0; row < m_entries.size(); ++row) {
        const QModelIndex at = index(row);
        const CommunicationEntry &entry = m_entries.at(row);
        lines << QStringList{entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                             data(at, OriginRole).toString(),
                             data(at, CommandRole).toString(),
                             QString::number(entry.index),
                             QString::number(entry.subIndex),
                             data(at, MessageTextRole).toString(),
                             entry.errorText}
                     .join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}
