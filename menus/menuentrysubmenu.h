#pragma once

#include "menus/menuentry.h"

class ConditionWrapper;
class UIMenuRefT;
class VariableLookup;

// A line that opens another menu; shown only while its condition (if any) applies.
class MenuEntrySubMenu : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded NOTIFY expandedChanged)

public:
    MenuEntrySubMenu(const UIMenuRefT *ref, const VariableLookup &variables,
                     QObject *parent = nullptr);

    QString qmlFileName() const override;
    QString mobileQmlFileName() const override;
    bool isVisible() const override;

    // The menu wrapper names the entry after the menu it opens.
    using MenuEntry::setTextId;

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

signals:
    void expandedChanged();

private:
    ConditionWrapper *m_condition = nullptr;
    bool m_expanded = false;
};
