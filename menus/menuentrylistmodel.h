#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

#include "menus/menuentry.h"

// The entries a QML list view shows, one row each; the view reaches every entry through the
// role "entry". The entries are not owned; one that is destroyed leaves the list at once: the
// model hears of it from the entry's parent (one event filter per parent, where a connection
// per entry would cost more than many an entry), or from the entry itself where it has none.
class MenuEntryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        NameRole = 0,
        DescriptionRole = 1,
        ValueRole = 2,
        HasButtonRole = 3,
        EntryRole = 5,
    };

    explicit MenuEntryListModel(QObject *parent = nullptr);

    void setEntries(const QList<MenuEntry *> &entries);
    QList<MenuEntry *> getEntries() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // Only the role "entry" gives data: the row's entry.
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(MenuEntry *entry);
    void stopWatching();
    void onEntryDestroyed();

    // Guarded: an entry is already null here when its destroyed signal arrives.
    QList<QPointer<MenuEntry>> m_entries;
    // The entries' parents, each filtered once.
    QList<QPointer<QObject>> m_parents;
    // Where the latest destroyed entry was found.
    int m_removedAt = 0;
};
