#include "devicemodel/rolemenus.h"

#include "iodd/processdataelements.h"

namespace {

using RoleSlot = Slot<UIMenuRefSimpleT> MenuSetT::*;

// The part of a role menu set that answers a view's menu id; null when none does.
RoleSlot roleOf(const QString &viewMenuId)
{
    if (viewMenuId == QLatin1String("M_Identification")) {
        return &MenuSetT::identificationMenu;
    }
    if (viewMenuId == QLatin1String("M_Parameter")) {
        return &MenuSetT::parameterMenu;
    }
    if (viewMenuId == QLatin1String("M_Diagnosis")) {
        return &MenuSetT::diagnosisMenu;
    }
    if (viewMenuId == QLatin1String("M_Quickstart")) {
        return &MenuSetT::observationMenu;
    }
    return nullptr;
}

} // namespace

QString roleMenuId(const UserInterfaceT *userInterface, const QString &viewMenuId)
{
    const RoleSlot role = roleOf(viewMenuId);
    if (!userInterface || !role) {
        return QString();
    }
    // The specialist sees the most; the observer set is the one every IODD must have.
    for (const Slot<MenuSetT> *set :
         {&userInterface->specialistRoleMenuSet, &userInterface->maintenanceRoleMenuSet,
          &userInterface->observerRoleMenuSet}) {
        if (!set->isPresent()) {
            continue;
        }
        const Slot<UIMenuRefSimpleT> &reference = set->last()->*role;
        if (reference.isPresent() && !reference.last()->menuId.value.isEmpty()) {
            return reference.last()->menuId.value;
        }
    }
    return QString();
}
