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
    }
    return QVariant();
}

QHash<int, QByteArray> CommunicationListModel::roleNames() const
{
    return {{CommandRole, "command"},         {MessageRole, "message"},
            {OriginRole, "origin"},           {IndexRole, "ioLinkIndex"},
            {SubIndexRole, "ioLinkSubIndex"}, {PayloadLengthRole, "payloadLength"}};
}

void CommunicationListModel::clear()
{
    qCDebug(lcComm) << Q_FUNC_INFO;
    beginResetModel();
    m_entries.clear();
    endResetModel();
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
    entry.payloadLength = quint32(message.size());
    beginInsertRows(QModelIndex(), m_entries.size(), m_entries.size());
    m_entries.append(entry);
    endInsertRows();
}
