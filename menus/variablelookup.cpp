#include "menus/variablelookup.h"

#include "iodd/standardvariableids.h"
#include "variables/variablewrapper.h"

VariableLookup::VariableLookup(const QList<VariableWrapper *> &variables)
    : m_variables(variables)
{
    m_byId.reserve(variables.size());
    for (VariableWrapper *variable : variables) {
        const QString id = variable->getId();
        if (!m_byId.contains(id)) {
            m_byId.insert(id, variable);
        }
    }
}

VariableWrapper *VariableLookup::find(const QString &id) const
{
    if (VariableWrapper *variable = m_byId.value(id)) {
        return variable;
    }
    return m_byId.value(currentStandardVariableId(id));
}
