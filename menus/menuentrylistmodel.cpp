#include "menus/menuentrylistmodel.h"

#include "base/nullguards.h"
#include "menus/menuentry.h"

#include <QEvent>

MenuEntryListModel::MenuEntryListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    qRegisterMetaType<MenuEntry *>("MenuEntry*");
}

void MenuEntryListModel::setEntries(const QList<MenuEntry *> &entries)
{
    beginResetModel();
    if (entries != getEntries()) {
        stopWatching();
        m_entries.clear();
        for (MenuEntry *entry : entries) {
            m_entries.append(entry);
            watch(entry);
        }
    }
    endResetModel();
}

void MenuEntryListModel::watch(MenuEntry *entry)
{
    QObject *parent = entry->parent();
    if (!parent) {
        connect(entry, &QObject::destroyed, this, &MenuEntryListModel::onEntryDestroyed);
    } else if (!m_parents.contains(parent)) {
        parent->installEventFilter(this);
        m_parents.append(parent);
    }
}

void MenuEntryListModel::stopWatching()
{
    for (const QPointer<MenuEntry> &entry : qAsConst(m_entries)) {
        if (entry && !entry->parent()) {
            disconnect(entry, &QObject::destroyed, this, nullptr);
        }
    }
    for (const QPointer<QObject> &parent : qAsConst(m_parents)) {
        if (parent) {
            parent->removeEventFilter(this);
        }
    }
    m_parents.clear();
}

// A child's parent hears of it when the child is deleted, after its guards are null.
bool MenuEntryListModel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildRemoved) {
        onEntryDestroyed();
    }
    return QAbstractListModel::eventFilter(watched, event);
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
