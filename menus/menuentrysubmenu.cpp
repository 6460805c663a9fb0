#include "menus/menuentrysubmenu.h"

#include "iodd/userinterfaceelements.h"
#include "menus/logcategory.h"
#include "variables/conditionwrapper.h"
#include "variables/variablelookup.h"

#include <QDebug>

MenuEntrySubMenu::MenuEntrySubMenu(const UIMenuRefT *ref, const VariableLookup &variables,
                                   QObject *parent)
    : MenuEntry(parent)
{
    setId(ref->menuId.value);
    if (ref->condition.isPresent()) {
        if (lcMenus().isDebugEnabled()) {
            qCDebug(lcMenus) << getId() << "has condition";
        }
        m_condition = new ConditionWrapper(ref->condition.last(), variables, this);
        connect(m_condition, &ConditionWrapper::conditionChanged, this, &MenuEntry::visibleChanged);
    }
}

QString MenuEntrySubMenu::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/desktop/MenuEntrySubMenu.qml");
}

QString MenuEntrySubMenu::mobileQmlFileName() const
{
    return QStringLiteral("qrc:/qml/mobile/MenuEntrySubMenu.qml");
}

bool MenuEntrySubMenu::isVisible() const
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO;
    }
    return !m_condition || m_condition->applies();
}

void MenuEntrySubMenu::setExpanded(bool expanded)
{
    if (expanded != m_expanded) {
        m_expanded = expanded;
        emit expandedChanged();
    }
}
