#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include "menus/menuentry.h"

class MenuEntryListModel;
class MenuT;
class UnitT;
class VariableLookup;

// The entries of one IODD menu in the order its references are written, offered to the views
// as list models (top-down and bottom-up).
class MenuWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *entryModel READ getEntryModel CONSTANT)
    Q_PROPERTY(QObject *reversedEntryModel READ getReversedEntryModel CONSTANT)
    Q_PROPERTY(QString id READ getId CONSTANT)
    Q_PROPERTY(QString textId READ getTextId CONSTANT)

public:
    // menus are all the menus of the collection, to name the sub-menus; units are the standard
    // units. The menu must outlive the wrapper.
    MenuWrapper(const MenuT *menu, const VariableLookup &variables, const QList<MenuT *> &menus,
                const QList<UnitT *> &units, QObject *parent = nullptr);

    // Stores entry under position (replacing the one stored there); an entry without id is
    // left out. Only while the wrapper is being built.
    void addEntry(MenuEntry *entry, int position);

    // The entries in document order (those still alive).
    QList<MenuEntry *> getEntries() const;

    // The first entry with this text id, or null.
    Q_INVOKABLE QObject *getEntry(const QString &textId) const;

public slots:
    // Null when the menu has no entries.
    MenuEntryListModel *getEntryModel() const;
    // The entries bottom-up; made on the first call, null when the menu has no entries.
    MenuEntryListModel *getReversedEntryModel();
    QString getId() const;
    QString getTextId() const;

private:
    void addEntries(const QList<MenuEntry *> &entries, int position);

    const MenuT *m_menu;
    QList<QPointer<MenuEntry>> m_entries;
    // A whole record takes the place of its one reference with one entry per item.
    QMap<int, QList<MenuEntry *>> m_entryByPosition;
    MenuEntryListModel *m_entryModel = nullptr;
    MenuEntryListModel *m_reversedEntryModel = nullptr;
};
