#include "menus/menuentrylistmodel.h"

#include "menus/menuentry.h"

MenuEntryListModel::MenuEntryListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    qRegisterMetaType<MenuEntry *>("MenuEntry*");
}

void MenuEntryListModel::setEntries(const QList<MenuEntry *> &entries)
{
    beginResetModel();
    if (entries != m_entries) {
        for (MenuEntry *entry : qAsConst(m_entries)) {
            disconnect(entry, &QObject::destroyed, this, nullptr);
        }
        m_entries = entries;
        for (MenuEntry *entry : qAsConst(m_entries)) {
            connect(entry, &QObject::destroyed, this, &MenuEntryListModel::onEntryDestroyed);
        }
    }
    endResetModel();
}

// Deleting the entries (the handler's reset) must not leave rows that reach freed objects.
void MenuEntryListModel::onEntryDestroyed(QObject *entry)
{
    for (int row = m_entries.size() - 1; row >= 0; --row) {
        if (static_cast<QObject *>(m_entries.at(row)) == entry) {
            beginRemoveRows(QModelIndex(), row, row);
            m_entries.removeAt(row);
            endRemoveRows();
        }
    }
}

int MenuEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant MenuEntryListModel::data(const QModelIndex &index, int role) const
{
    if (role != EntryRole || !index.isValid() || index.row() >= m_entries.size()) {
        return QVariant();
    }
    return QVariant::fromValue(m_entries.at(index.row()));
}

QHash<int, QByteArray> MenuEntryListModel::roleNames() const
{
    return {{NameRole, "name"},
            {DescriptionRole, "description"},
            {ValueRole, "value"},
            {HasButtonRole, "hasButton"},
            {EntryRole, "entry"}};
}
