#pragma once

#include <QHash>
#include <QList>
#include <QString>

class VariableWrapper;

// The variable wrappers of one device, found by id and by ISDU index in constant time: the
// menus and conditions name a variable per reference, and an IODD may have tens of thousands
// of both.
class VariableLookup
{
public:
    explicit VariableLookup(const QList<VariableWrapper *> &variables = {});

    const QList<VariableWrapper *> &all() const { return m_variables; }
    // The first wrapper with this id, or null. A 1.0.1 name of a standard variable finds it
    // under its 1.1 name when no variable of its own carries that name.
    VariableWrapper *find(const QString &id) const;
    // Every wrapper with this index, in their order.
    QList<VariableWrapper *> withIndex(quint32 index) const;

private:
    QList<VariableWrapper *> m_variables;
    QHash<QString, VariableWrapper *> m_byId;
    QHash<quint32, QList<VariableWrapper *>> m_byIndex;
};
