#include "menus/menuentrylistmodel.h"

#include "base/nullguards.h"
#include "menus/menuentry.h"

MenuEntryListModel::MenuEntryListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    qRegisterMetaType<MenuEntry *>("MenuEntry*");
}

void MenuEntryListModel::setEntries(const QList<MenuEntry *> &entries)
{
    beginResetModel();
    if (entries != getEntries()) {
        for (const QPointer<MenuEntry> &entry : qAsConst(m_entries)) {
            if (entry) {
                disconnect(entry, &QObject::destroyed, this, nullptr);
            }
        }
        m_entries.clear();
        for (MenuEntry *entry : entries) {
            m_entries.append(entry);
            connect(entry, &QObject::destroyed, this, &MenuEntryListModel::onEntryDestroyed);
        }
    }
    endResetModel();
}

QList<MenuEntry *> MenuEntryListModel::getEntries() const
{
    QList<MenuEntry *> entries;
    for (const QPointer<MenuEntry> &entry : m_entries) {
        if (entry) {
            entries.append(entry);
        }
    }
    return entries;
}

// Deleting the entries (the handler's reset) must not leave rows that reach freed objects.
void MenuEntryListModel::onEntryDestroyed()
{
    const int row = firstNullGuard(m_entries, &m_removedAt);
    if (row >= 0) {
        beginRemoveRows(QModelIndex(), row, row);
        m_entries.removeAt(row);
        endRemoveRows();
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
    return QVariant::fromValue(m_entries.at(index.row()).data());
}

QHash<int, QByteArray> MenuEntryListModel::roleNames() const
{
    return {{NameRole, "name"},
            {DescriptionRole, "description"},
            {ValueRole, "value"},
            {HasButtonRole, "hasButton"},
            {EntryRole, "entry"}};
}
