#include "menus/menuentryfactory.h"

#include "iodd/userinterfaceelements.h"
#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "menus/menuentryarraydisplay.h"
#include "menus/menuentrybool.h"
#include "menus/menuentrynumberedit.h"
#include "menus/menuentryrecorddisplay.h"
#include "menus/menuentryrecordselection.h"
#include "menus/menuentrysingledisplay.h"
#include "menus/menuentryslider.h"
#include "menus/menuentrysystemcommand.h"
#include "menus/menuentrytextedit.h"
#include "menus/menuentryundefined.h"
#include "menus/menuentryvariableselection.h"
#include "menus/variablelookup.h"
#include "variables/variablewrapper.h"

#include <QDebug>

#include <algorithm>

namespace {

const QString systemCommandId = QStringLiteral("V_SystemCommand");

// The value of the reference's last Button; 0 without one.
template<class Ref>
quint32 buttonValueOf(const Ref *ref)
{
    return ref->button.isPresent() ? ref->button.last()->buttonValue.value.toUInt() : 0;
}

bool isNumber(quint32 code)
{
    return code == UIntegerCode || code == IntegerCode || code == Float32Code;
}

bool isRecord(const Variable *variable)
{
    return variable->datatype.kind == DatatypeKind::Record && !variable->recordItems.isEmpty();
}

// A whole record that the rules for a variable would turn into an undefined entry ("rw") or a
// display of nothing ("ro").
bool showsItsItems(const Variable *variable, const QString &access)
{
    return isRecord(variable) && variable->id != systemCommandId &&
           variable->datatype.valueRanges.isEmpty() && variable->datatype.singleValues.size() < 2 &&
           (access == QLatin1String("ro") || access == QLatin1String("rw"));
}

MenuEntry *undefinedEntry(const QString &id, QObject *parent)
{
    qCWarning(lcMenus) << "Undefined menu entry for" << id;
    return new MenuEntryUndefined(parent);
}

} // namespace

MenuEntry *MenuEntryFactory::makeMenuEntry(const UIVariableRefT *ref,
                                           const VariableLookup &variables,
                                           const QList<UnitT *> &units, QObject *parent)
{
    const QString id = ref->variableId.value;
    if (id.isEmpty()) {
        qCWarning(lcMenus) << Q_FUNC_INFO << "Variable ID is empty. Ignoring.";
        return nullptr;
    }
    VariableWrapper *variable = variables.find(id);
    MenuEntry *entry = nullptr;
    if (!variable) {
        qCWarning(lcMenus) << Q_FUNC_INFO << ": !!! entry variable is null" << id;
    } else {
        const Variable *resolved = variable->getVariable();
        const QString access = ref->accessRightRestriction.value.isEmpty()
                                   ? resolved->accessRights
                                   : ref->accessRightRestriction.value;
        const quint32 code = resolved->value->code;
        const bool hasRange = !resolved->datatype.valueRanges.isEmpty();
        const bool hasChoices = resolved->datatype.singleValues.size() >= 2;
        if (id == systemCommandId) {
            entry = new MenuEntrySystemCommand(buttonValueOf(ref), variable, 0, parent);
        } else if (access == QLatin1String("ro")) {
            if (hasRange) {
                entry = new MenuEntrySingleDisplay(ref, variable, units, parent);
            } else if (hasChoices && code != UIntegerCode && code != IntegerCode) {
                entry = new MenuEntryRecordDisplay(variable, 0, parent);
            } else if (!hasChoices && resolved->datatype.kind == DatatypeKind::Array) {
                entry = new MenuEntryArrayDisplay(variable, parent);
            } else {
                entry = new MenuEntrySingleDisplay(ref, variable, units, parent);
            }
        } else if (access == QLatin1String("rw") && hasChoices) {
            entry = new MenuEntryVariableSelection(variable, parent);
        } else if (access == QLatin1String("rw") && hasRange) {
            entry = new MenuEntrySlider(ref, variable, units, parent);
        } else if (access == QLatin1String("rw") && code == StringCode) {
            entry = new MenuEntryTextEdit(ref, variable, parent);
        } else if (access == QLatin1String("rw") && code == BooleanCode) {
            entry = new MenuEntryBool(variable, 0, parent);
        } else if (access == QLatin1String("rw") && isNumber(code)) {
            // A writable number without single values or value range still takes any value
            // its datatype holds.
            entry = new MenuEntryNumberEdit(ref, variable, units, parent);
        } else {
            qCCritical(lcMenus) << Q_FUNC_INFO << ": UNUSED variable:" << id << code << access;
        }
        if (entry) {
            variable->setReferenced(0);
        }
    }
    if (!entry) {
        entry = undefinedEntry(id, parent);
    }
    entry->setId(id);
    return entry;
}

MenuEntry *MenuEntryFactory::makeMenuEntry(const UIRecordItemRefT *ref,
                                           const VariableLookup &variables,
                                           const QList<UnitT *> &units, QObject *parent)
{
    const QString id = ref->variableId.value;
    const quint32 subindex = ref->subindex.value.toUInt();
    if (id.isEmpty()) {
        qCWarning(lcMenus) << Q_FUNC_INFO << "Variable ID is empty for subindex:" << subindex
                           << " Ignoring.";
        return nullptr;
    }
    VariableWrapper *variable = variables.find(id);
    MenuEntry *entry = nullptr;
    if (!variable) {
        qCWarning(lcMenus) << Q_FUNC_INFO << ": !!! entry variable is null for record" << id;
    } else {
        const bool tracing = lcMenus().isDebugEnabled();
        const Variable *resolved = variable->getVariable();
        const myRecordItem *item = nullptr;
        for (const myRecordItem *candidate : resolved->recordItems) {
            if (tracing) {
                qCDebug(lcMenus) << Q_FUNC_INFO << id << resolved->datatype.bitLength
                                 << candidate->datatype.bitLength << "offset"
                                 << candidate->bitOffset;
            }
            if (candidate->subindex == subindex) {
                item = candidate;
                break;
            }
        }
        if (item) {
            const QString access = ref->accessRightRestriction.value.isEmpty()
                                       ? item->accessRights
                                       : ref->accessRightRestriction.value;
            const quint32 code = item->value->code;
            const bool hasRange = !item->datatype.valueRanges.isEmpty();
            const int singleValues = item->datatype.singleValues.size();
            if (id == systemCommandId) {
                entry = new MenuEntrySystemCommand(buttonValueOf(ref), variable, subindex, parent);
            } else if (access == QLatin1String("ro")) {
                if (hasRange) {
                    entry = new MenuEntrySingleDisplay(ref, item, variable, units, parent);
                } else if (singleValues >= 1) {
                    entry = new MenuEntryRecordDisplay(variable, subindex, parent);
                } else {
                    entry = new MenuEntrySingleDisplay(ref, item, variable, units, parent);
                }
            } else if (access == QLatin1String("rw") && singleValues >= 2) {
                entry = new MenuEntryRecordSelection(item, variable, subindex, parent);
            } else if (access == QLatin1String("rw") && hasRange) {
                entry = new MenuEntrySlider(ref, item, variable, units, parent);
            } else if (access == QLatin1String("rw") && code == StringCode) {
                entry = new MenuEntryTextEdit(ref, variable, subindex, parent);
            } else if (access == QLatin1String("rw") && code == BooleanCode) {
                entry = new MenuEntryBool(variable, subindex, parent);
            } else if (access == QLatin1String("rw") && isNumber(code) && singleValues == 0) {
                entry = new MenuEntryNumberEdit(ref, item, variable, units, parent);
            } else if (access == QLatin1String("rw") && isNumber(code)) {
                entry = new MenuEntryRecordDisplay(variable, subindex, parent);
            } else {
                qCCritical(lcMenus) << Q_FUNC_INFO << ": UNUSED record:" << id << subindex
                                    << item->nameTextId << access;
            }
            if (entry) {
                variable->setReferenced(subindex);
            }
        }
    }
    if (!entry) {
        entry = undefinedEntry(id, parent);
    }
    entry->setId(id);
    return entry;
}

QList<MenuEntry *> MenuEntryFactory::makeMenuEntries(const UIVariableRefT *ref,
                                                     const VariableLookup &variables,
                                                     const QList<UnitT *> &units, QObject *parent)
{
    const VariableWrapper *variable = variables.find(ref->variableId.value);
    if (!ref->variableId.value.isEmpty() && variable) {
        const Variable *resolved = variable->getVariable();
        const QString access = ref->accessRightRestriction.value.isEmpty()
                                   ? resolved->accessRights
                                   : ref->accessRightRestriction.value;
        if (showsItsItems(resolved, access)) {
            QList<const myRecordItem *> items(resolved->recordItems.cbegin(),
                                              resolved->recordItems.cend());
            std::stable_sort(items.begin(), items.end(),
                             [](const myRecordItem *a, const myRecordItem *b) {
                                 return a->subindex < b->subindex;
                             });
            QList<MenuEntry *> entries;
            for (const myRecordItem *item : items) {
                UIRecordItemRefT itemRef;
                itemRef.variableId.value = ref->variableId.value;
                itemRef.subindex.value = QString::number(item->subindex);
                itemRef.gradient.value = ref->gradient.value;
                itemRef.offset.value = ref->offset.value;
                itemRef.unitCode.value = ref->unitCode.value;
                itemRef.accessRightRestriction.value = ref->accessRightRestriction.value;
                itemRef.displayFormat.value = ref->displayFormat.value;
                entries.append(makeMenuEntry(&itemRef, variables, units, parent));
            }
            return entries;
        }
    }
    MenuEntry *entry = makeMenuEntry(ref, variables, units, parent);
    return entry ? QList<MenuEntry *>{entry} : QList<MenuEntry *>();
}
