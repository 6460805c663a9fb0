#include "menus/menuentryvariableselection.h"

#include "iodd/variable.h"
#include "variables/variablewrapper.h"

MenuEntryVariableSelection::MenuEntryVariableSelection(VariableWrapper *variable, QObject *parent)
    : MenuEntryRecordSelection(variable->getVariable()->datatype.singleValues, variable, 0, parent)
{
}
