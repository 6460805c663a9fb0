#pragma once

#include <QList>

class MenuEntry;
class QObject;
class UIRecordItemRefT;
class UIVariableRefT;
class UnitT;
class VariableLookup;

// Chooses the kind of entry for a reference of a menu from the reference and the variable it
// names. Every entry made is owned by parent; a reference that names no variable id, or a
// record item the IODD reserves, gives none, one that names no usable variable a
// MenuEntryUndefined.
class MenuEntryFactory
{
public:
    static MenuEntry *makeMenuEntry(const UIVariableRefT *ref, const VariableLookup &variables,
                                    const QList<UnitT *> &units, QObject *parent);
    static MenuEntry *makeMenuEntry(const UIRecordItemRefT *ref, const VariableLookup &variables,
                                    const QList<UnitT *> &units, QObject *parent);

    // The entries of a variable reference as a menu shows them: a whole record that has no
    // single values or value range of its own, and a writable array, give one entry per record
    // item or element, in subindex
    // order, each chosen as a record item reference of that subindex with this reference's
    // access restriction, gradient, display format and unit; any other reference gives the
    // one entry of makeMenuEntry (none without a variable id).
    static QList<MenuEntry *> makeMenuEntries(const UIVariableRefT *ref,
                                              const VariableLookup &variables,
                                              const QList<UnitT *> &units, QObject *parent);
};
