#pragma once

#include <QAbstractListModel>
#include <QList>

class MenuEntry;

// The entries a QML list view shows, one row each; the view reaches every entry through the
// role "entry". The entries are not owned; one that is destroyed leaves the list at once.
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
    const QList<MenuEntry *> &getEntries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // Only the role "entry" gives data: the row's entry.
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void onEntryDestroyed(QObject *entry);

    QList<MenuEntry *> m_entries;
};
