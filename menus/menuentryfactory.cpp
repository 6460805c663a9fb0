#include "menus/menuentryfactory.h"

#include "iodd/userinterfaceelements.h"
#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "menus/menuentryarraydisplay.h"
#include "menus/menuentrybool.h"
#include "menus/menuentrykind.h"
#include "menus/menuentrynumberedit.h"
#include "menus/menuentryrecorddisplay.h"
#include "menus/menuentryrecordselection.h"
#include "menus/menuentryselectionornumber.h"
#include "menus/menuentrysingledisplay.h"
#include "menus/menuentryslider.h"
#include "menus/menuentrysystemcommand.h"
#include "menus/menuentrytextedit.h"
#include "menus/menuentryundefined.h"
#include "menus/menuentryvariableselection.h"
#include "variables/variablelookup.h"
#include "variables/variablewrapper.h"

#include <QDebug>

#include <algorithm>

namespace {

const QString systemCommandId = QStringLiteral("V_SystemCommand");

// The command button of one Button of a reference (null: the reference has none, value 0).
MenuEntry *commandEntry(const ButtonT *button, VariableWrapper *variable, quint32 subindex,
                        QObject *parent)
{
    auto *entry = new MenuEntrySystemCommand(button ? button->buttonValue.value.toUInt() : 0,
                                             variable, subindex, parent);
    if (button) {
        entry->setButtonTexts(
            button->description.isPresent() ? button->description.last()->textId.value : QString(),
            button->actionStartedMessage.isPresent()
                ? button->actionStartedMessage.last()->textId.value
                : QString());
    }
    return entry;
}

// The reference's last Button, or null.
template<class Ref>
const ButtonT *lastButton(const Ref *ref)
{
    return ref->button.isPresent() ? ref->button.last() : nullptr;
}

bool isRecord(const Variable *variable)
{
    return variable->datatype.kind == DatatypeKind::Record && !variable->recordItems.isEmpty();
}

// A whole record that the rules for a variable would turn into an undefined entry ("rw", "wo")
// or a display of nothing ("ro"), and a writable array, whose one display could not take
// input: shown item by item, element by element. Each item writes as the IODD allows, by
// subindex or (without subindex access) as the whole variable.
bool showsItsItems(const Variable *variable, const QString &access)
{
    const bool writable = access == QLatin1String("rw") || access == QLatin1String("wo");
    const bool itemised = isRecord(variable) || (variable->datatype.kind == DatatypeKind::Array &&
                                                 writable && !variable->recordItems.isEmpty());
    return itemised && variable->id != systemCommandId &&
           variable->datatype.valueRanges.isEmpty() && variable->datatype.singleValues.size() < 2 &&
           (access == QLatin1String("ro") || writable);
}

// The entry of a kind for a variable reference; null for Undefined.
MenuEntry *makeVariableEntry(MenuEntryKind kind, const UIVariableRefT *ref,
                             VariableWrapper *variable, const QList<UnitT *> &units,
                             QObject *parent)
{
    switch (kind) {
    case MenuEntryKind::SingleDisplay:
        return new MenuEntrySingleDisplay(ref, variable, units, parent);
    case MenuEntryKind::RecordDisplay:
        return new MenuEntryRecordDisplay(variable, 0, parent);
    case MenuEntryKind::ArrayDisplay:
        return new MenuEntryArrayDisplay(variable, parent);
    case MenuEntryKind::VariableSelection:
        return new MenuEntryVariableSelection(variable, parent);
    case MenuEntryKind::Slider:
        return new MenuEntrySlider(ref, variable, units, parent);
    case MenuEntryKind::TextEdit:
        return new MenuEntryTextEdit(ref, variable, parent);
    case MenuEntryKind::Bool:
        return new MenuEntryBool(variable, 0, parent);
    case MenuEntryKind::NumberEdit:
        return new MenuEntryNumberEdit(ref, variable, units, parent);
    case MenuEntryKind::SelectionOrNumber:
        return new MenuEntrySelectionOrNumber(ref, variable, units, parent);
    case MenuEntryKind::RecordSelection:
    case MenuEntryKind::Undefined:
        break;
    }
    return nullptr;
}

// The entry of a kind for a record item reference; null for Undefined.
MenuEntry *makeRecordItemEntry(MenuEntryKind kind, const UIRecordItemRefT *ref,
                               const myRecordItem *item, VariableWrapper *variable,
                               const QList<UnitT *> &units, QObject *parent)
{
    switch (kind) {
    case MenuEntryKind::SingleDisplay:
        return new MenuEntrySingleDisplay(ref, item, variable, units, parent);
    case MenuEntryKind::RecordDisplay:
        return new MenuEntryRecordDisplay(variable, item->subindex, parent);
    case MenuEntryKind::RecordSelection:
        return new MenuEntryRecordSelection(item, variable, item->subindex, parent);
    case MenuEntryKind::Slider:
        return new MenuEntrySlider(ref, item, variable, units, parent);
    case MenuEntryKind::TextEdit:
        return new MenuEntryTextEdit(ref, variable, item->subindex, parent);
    case MenuEntryKind::Bool:
        return new MenuEntryBool(variable, item->subindex, parent);
    case MenuEntryKind::NumberEdit:
        return new MenuEntryNumberEdit(ref, item, variable, units, parent);
    case MenuEntryKind::SelectionOrNumber:
        return new MenuEntrySelectionOrNumber(ref, item, variable, units, parent);
    case MenuEntryKind::ArrayDisplay:
    case MenuEntryKind::VariableSelection:
    case MenuEntryKind::Undefined:
        break;
    }
    return nullptr;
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
        if (id == systemCommandId || ref->button.isPresent()) {
            entry = commandEntry(lastButton(ref), variable, 0, parent);
        } else {
            const MenuEntryShape shape =
                MenuEntryShape::of(MenuEntryShape::Reference::Variable, access,
                                   resolved->value->code, resolved->datatype);
            entry = makeVariableEntry(menuEntryKind(shape), ref, variable, units, parent);
        }
        if (entry) {
            variable->setReferenced(0);
        } else {
            qCCritical(lcMenus) << Q_FUNC_INFO << ": UNUSED variable:" << id
                                << resolved->value->code << access;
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
        if (!item && resolved->reservedSubindexes.contains(subindex)) {
            if (tracing) {
                qCDebug(lcMenus) << Q_FUNC_INFO << id << subindex << "is reserved: no entry";
            }
            return nullptr;
        }
        if (item) {
            const QString access = ref->accessRightRestriction.value.isEmpty()
                                       ? item->accessRights
                                       : ref->accessRightRestriction.value;
            if (id == systemCommandId || ref->button.isPresent()) {
                entry = commandEntry(lastButton(ref), variable, subindex, parent);
            } else {
                const MenuEntryShape shape =
                    MenuEntryShape::of(MenuEntryShape::Reference::RecordItem, access,
                                       item->value->code, item->datatype);
                entry =
                    makeRecordItemEntry(menuEntryKind(shape), ref, item, variable, units, parent);
            }
            if (entry) {
                variable->setReferenced(subindex);
            } else {
                qCCritical(lcMenus) << Q_FUNC_INFO << ": UNUSED record:" << id << subindex
                                    << item->nameTextId << access;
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
    VariableWrapper *variable = variables.find(ref->variableId.value);
    if (!ref->variableId.value.isEmpty() && variable && ref->button.items().size() > 1) {
        QList<MenuEntry *> entries;
        for (const ButtonT *button : ref->button.items()) {
            MenuEntry *entry = commandEntry(button, variable, 0, parent);
            entry->setId(ref->variableId.value);
            entries.append(entry);
        }
        variable->setReferenced(0);
        return entries;
    }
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
