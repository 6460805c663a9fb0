#include "variables/variablelookup.h"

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
        m_byIndex[variable->getIndex()].append(variable);
    }
}

VariableWrapper *VariableLookup::find(const QString &id) const
{
    if (VariableWrapper *variable = m_byId.value(id)) {
        return variable;
    }
    return m_byId.value(currentStandardVariableId(id));
}

QList<VariableWrapper *> VariableLookup::withIndex(quint32 index) const
{
    return m_byIndex.value(index);
}
