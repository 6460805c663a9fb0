#pragma once

#include <QString>

class UserInterfaceT;

// The views ask for their pages by the menu ids of our own IODDs ("M_Identification",
// "M_Parameter", "M_Diagnosis", "M_Quickstart"). Other makers name their menus freely and say
// which one plays which part in their role menu sets. This gives the id of the menu that the
// role menu sets name for a view's menu id: from the specialist set, else the maintenance set,
// else the observer set, the first that names a menu for that part. Empty when the id has no
// counterpart ("M_SmartAdjust" has none) or no set names a menu for it.
QString roleMenuId(const UserInterfaceT *userInterface, const QString &viewMenuId);
