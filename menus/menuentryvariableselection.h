#pragma once

#include "menus/menuentryrecordselection.h"

// One of the single values of a variable itself (subindex 0), chosen like a record item's.
class MenuEntryVariableSelection : public MenuEntryRecordSelection
{
    Q_OBJECT

public:
    explicit MenuEntryVariableSelection(VariableWrapper *variable, QObject *parent = nullptr);
};
