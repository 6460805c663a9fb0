#include "menus/menuwrapper.h"

#include "base/eventloopturns.h"
#include "iodd/userinterfaceelements.h"
#include "menus/logcategory.h"
#include "menus/menuentryfactory.h"
#include "menus/menuentrylistmodel.h"
#include "menus/menuentrysubmenu.h"
#include "variables/variablelookup.h"

#include <QDebug>

#include <algorithm>

MenuWrapper::MenuWrapper(const MenuT *menu, const VariableLookup &variables,
                         const QList<MenuT *> &menus, const QList<UnitT *> &units, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
{
    for (const UIMenuRefT *ref : menu->menuRef.items()) {
        auto *entry = new MenuEntrySubMenu(ref, variables, this);
        for (const MenuT *candidate : menus) {
            if (candidate->id.value == ref->menuId.value) {
                entry->setTextId(candidate->name.last()->textId.value);
            }
        }
        addEntry(entry, int(ref->position));
    }
    for (const UIVariableRefT *ref : menu->variableRef.items()) {
        addEntries(MenuEntryFactory::makeMenuEntries(ref, variables, units, this),
                   int(ref->position));
        // A menu may have tens of thousands of entries.
        EventLoopTurns::keepResponsive();
    }
    for (const UIRecordItemRefT *ref : menu->recordItemRef.items()) {
        if (MenuEntry *entry = MenuEntryFactory::makeMenuEntry(ref, variables, units, this)) {
            addEntry(entry, int(ref->position));
        }
    }

    // Entries may be deleted before the wrapper (the menu entry handler's reset): the guards
    // notice it, without a connection per entry.
    for (const QList<MenuEntry *> &entries : qAsConst(m_entryByPosition)) {
        for (MenuEntry *entry : entries) {
            m_entries.append(entry);
        }
    }
    m_entryByPosition.clear();
    if (!m_entries.isEmpty()) {
        m_entryModel = new MenuEntryListModel(this);
        m_entryModel->setEntries(getEntries());
    }
}

void MenuWrapper::addEntry(MenuEntry *entry, int position)
{
    addEntries({entry}, position);
}

void MenuWrapper::addEntries(const QList<MenuEntry *> &entries, int position)
{
    QList<MenuEntry *> kept;
    for (MenuEntry *entry : entries) {
        if (entry->getId().isEmpty()) {
            if (lcMenus().isDebugEnabled()) {
                qCDebug(lcMenus) << "Ignoring MenuEntry with empty id";
            }
        } else {
            kept.append(entry);
        }
    }
    if (!kept.isEmpty()) {
        m_entryByPosition.insert(position, kept);
    }
}

QList<MenuEntry *> MenuWrapper::getEntries() const
{
    QList<MenuEntry *> entries;
    for (const QPointer<MenuEntry> &entry : m_entries) {
        if (entry) {
            entries.append(entry);
        }
    }
    return entries;
}

QObject *MenuWrapper::getEntry(const QString &textId) const
{
    for (MenuEntry *entry : getEntries()) {
        if (entry->getTextId() == textId) {
            return entry;
        }
    }
    return nullptr;
}

MenuEntryListModel *MenuWrapper::getEntryModel() const
{
    return m_entryModel;
}

MenuEntryListModel *MenuWrapper::getReversedEntryModel()
{
    if (!m_entryModel) {
        return nullptr;
    }
    if (!m_reversedEntryModel) {
        QList<MenuEntry *> reversed = getEntries();
        std::reverse(reversed.begin(), reversed.end());
        m_reversedEntryModel = new MenuEntryListModel(this);
        m_reversedEntryModel->setEntries(reversed);
    }
    return m_reversedEntryModel;
}

QString MenuWrapper::getId() const
{
    return m_menu->id.value;
}

QString MenuWrapper::getTextId() const
{
    return m_menu->name.last()->textId.value;
}
