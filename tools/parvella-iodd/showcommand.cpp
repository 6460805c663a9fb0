#include "commands.h"
#include "stampjson.h"

#include "iodd/datatypes.h"
#include "iodd/ioddstamp.h"
#include "iodd/iodevicet.h"
#include "iodd/variable.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

QJsonObject conditionJson(const ConditionT *condition)
{
    return {{"variableId", condition->variableId.value},
            {"subindex", condition->subindex.value},
            {"value", condition->value.value}};
}

QJsonArray singleValuesJson(const DatatypeInfo &info)
{
    QJsonArray values;
    for (const SingleValueEntry *entry : info.singleValues) {
        values.append(QJsonObject{{"value", valueText(&entry->value)},
                                  {"name", CommandLine::nameJson(entry->name)},
                                  {"nameTextId", entry->nameTextId}});
    }
    return values;
}

QJsonArray valueRangesJson(const DatatypeInfo &info)
{
    QJsonArray ranges;
    for (const ValueRangeEntry *entry : info.valueRanges) {
        ranges.append(QJsonObject{{"lower", valueText(&entry->lower)},
                                  {"upper", valueText(&entry->upper)},
                                  {"name", CommandLine::nameJson(entry->name)}});
    }
    return ranges;
}

// The default the IODD states; null where it states none (the initial value is then
// printed as "value").
QJsonValue defaultJson(bool hasDefault, const DatatypeValue *holder)
{
    return hasDefault ? QJsonValue(valueText(holder)) : QJsonValue(QJsonValue::Null);
}

QJsonObject recordItemJson(const myRecordItem *item)
{
    return {{"subindex", qint64(item->subindex)},
            {"bitOffset", qint64(item->bitOffset)},
            {"typeName", item->datatype.typeName},
            {"type", qint64(item->value->code)},
            {"bitLength", qint64(item->value->bitLength)},
            {"fixedLength", qint64(item->value->fixedLength)},
            {"accessRights", item->accessRights},
            {"name", CommandLine::nameJson(item->name)},
            {"nameTextId", item->nameTextId},
            {"hasDefault", item->hasDefault},
            {"default", defaultJson(item->hasDefault, item->defaultValue)}};
}

QJsonObject variableJson(const Variable *variable)
{
    QJsonArray items;
    for (const myRecordItem *item : variable->recordItems) {
        items.append(recordItemJson(item));
    }
    return {{"id", variable->id},
            {"index", int(variable->index)},
            {"accessRights", variable->accessRights},
            {"dynamic", variable->dynamic},
            {"modifiesOtherVariables", variable->modifiesOtherVariables},
            {"excludedFromDataStorage", variable->excludedFromDataStorage},
            {"typeName", variable->datatype.typeName},
            {"type", qint64(variable->value->code)},
            {"bitLength", qint64(variable->value->bitLength)},
            {"fixedLength", qint64(variable->value->fixedLength)},
            {"hasDefault", variable->hasDefault},
            {"default", defaultJson(variable->hasDefault, variable->defaultValue)},
            {"value", valueText(variable->value)},
            {"singleValues", singleValuesJson(variable->datatype)},
            {"valueRanges", valueRangesJson(variable->datatype)},
            {"recordItems", items},
            {"name", CommandLine::nameJson(variable->name)},
            {"nameTextId", variable->nameTextId},
            {"description", CommandLine::nameJson(variable->description)}};
}

// A variable or record-item reference of a menu; both carry the same attributes.
template<class Ref>
QJsonObject uiRefJson(const Ref *ref, const char *kind)
{
    return {{"kind", kind},
            {"variableId", ref->variableId.value},
            {"gradient", ref->gradient.value},
            {"offset", ref->offset.value},
            {"unitCode", ref->unitCode.value},
            {"displayFormat", ref->displayFormat.value},
            {"accessRightRestriction", ref->accessRightRestriction.value},
            {"buttonValue", ref->button.last()->buttonValue.value}};
}

// The references of a menu in document order, which their positions give.
QJsonArray menuRefsJson(const MenuT *menu)
{
    QList<QPair<quint32, QJsonObject>> refs;
    for (const UIVariableRefT *ref : menu->variableRef.items()) {
        refs.append({ref->position, uiRefJson(ref, "variable")});
    }
    for (const UIRecordItemRefT *ref : menu->recordItemRef.items()) {
        QJsonObject object = uiRefJson(ref, "recordItem");
        object.insert("subindex", ref->subindex.value);
        refs.append({ref->position, object});
    }
    for (const UIMenuRefT *ref : menu->menuRef.items()) {
        QJsonObject object{{"kind", "menu"}, {"menuId", ref->menuId.value}};
        if (ref->condition.isPresent()) {
            object.insert("condition", conditionJson(ref->condition.last()));
        }
        refs.append({ref->position, object});
    }
    std::stable_sort(refs.begin(), refs.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QJsonArray result;
    for (const auto &ref : refs) {
        result.append(ref.second);
    }
    return result;
}

QJsonArray menusJson(const IODeviceT &document, const UserInterfaceT *ui)
{
    QJsonArray menus;
    for (const MenuT *menu : ui->menuCollection.last()->menu.items()) {
        const QString nameTextId = menu->name.last()->textId.value;
        menus.append(QJsonObject{{"id", menu->id.value},
                                 {"nameTextId", nameTextId},
                                 {"name", CommandLine::nameJson(document.translate(nameTextId))},
                                 {"refs", menuRefsJson(menu)}});
    }
    return menus;
}

QJsonObject menuSetJson(const MenuSetT *set)
{
    return {{"identification", set->identificationMenu.last()->menuId.value},
            {"parameter", set->parameterMenu.last()->menuId.value},
            {"observation", set->observationMenu.last()->menuId.value},
            {"diagnosis", set->diagnosisMenu.last()->menuId.value}};
}

// Bits of a simple datatype as written: its bitLength, 1 for Boolean, 32 for Float32, eight
// times the fixed length of strings.
qint64 simpleBits(const SimpleDatatypeT *simple)
{
    switch (simple->kind) {
    case DatatypeKind::Boolean:
        return 1;
    case DatatypeKind::UInteger:
        return simple->uintegerT ? simple->uintegerT->bitLength.value.toLongLong() : 0;
    case DatatypeKind::Integer:
        return simple->integerT ? simple->integerT->bitLength.value.toLongLong() : 0;
    case DatatypeKind::Float32:
        return 32;
    case DatatypeKind::String:
        return simple->stringT ? 8 * simple->stringT->fixedLength.value.toLongLong() : 0;
    case DatatypeKind::OctetString:
        return simple->octetStringT ? 8 * simple->octetStringT->fixedLength.value.toLongLong() : 0;
    default:
        return 0;
    }
}

QJsonValue processDataItemJson(const Slot<ProcessDataItemT> &slot)
{
    if (!slot.isPresent()) {
        return QJsonValue::Null;
    }
    const ProcessDataItemT *item = slot.last();
    const DatatypeT *datatype = item->datatype.last();
    QJsonArray items;
    if (datatype->complex && datatype->complex->recordT) {
        for (const RecordItemT *recordItem : datatype->complex->recordT->recordItem.items()) {
            const SimpleDatatypeT *simple = recordItem->simpleDatatype.last();
            items.append(QJsonObject{{"subindex", recordItem->subindex.value.toLongLong()},
                                     {"bitOffset", recordItem->bitOffset.value.toLongLong()},
                                     {"typeName", simple->xsiType.value},
                                     {"bitLength", simpleBits(simple)},
                                     {"nameTextId", recordItem->name.last()->textId.value}});
        }
    }
    return QJsonObject{{"id", item->id.value},
                       {"bitLength", item->bitLength.value.toLongLong()},
                       {"typeName", datatype->xsiType.value},
                       {"recordItems", items}};
}

QJsonArray processDataJson(const DeviceFunctionT *function)
{
    QJsonArray result;
    for (const ProcessDataT *processData :
         function->processDataCollection.last()->processData.items()) {
        result.append(
            QJsonObject{{"id", processData->id.value},
                        {"condition", processData->condition.isPresent()
                                          ? QJsonValue(conditionJson(processData->condition.last()))
                                          : QJsonValue(QJsonValue::Null)},
                        {"in", processDataItemJson(processData->processDataIn)},
                        {"out", processDataItemJson(processData->processDataOut)}});
    }
    return result;
}

QJsonArray processDataRefsJson(const UserInterfaceT *ui)
{
    QJsonArray result;
    for (const ProcessDataRefT *ref : ui->processDataRefCollection.last()->processDataRef.items()) {
        QJsonValue info = QJsonValue::Null;
        if (ref->processDataInfo.isPresent()) {
            const ProcessDataInfoT *i = ref->processDataInfo.last();
            info = QJsonObject{{"gradient", i->gradient.value},
                               {"offset", i->offset.value},
                               {"unitCode", i->unitCode.value},
                               {"displayFormat", i->displayFormat.value}};
        }
        QJsonArray items;
        for (const ProcessDataRecordItemInfoT *i : ref->processDataRecordItemInfo.items()) {
            items.append(QJsonObject{{"subindex", i->subindex.value},
                                     {"gradient", i->gradient.value},
                                     {"offset", i->offset.value},
                                     {"unitCode", i->unitCode.value},
                                     {"displayFormat", i->displayFormat.value}});
        }
        result.append(QJsonObject{{"processDataId", ref->processDataId.value},
                                  {"info", info},
                                  {"recordItemInfos", items}});
    }
    return result;
}

QJsonArray eventsJson(const IODeviceT &document)
{
    QJsonArray events;
    for (const EventEntry *entry : document.eventList) {
        events.append(
            QJsonObject{{"code", int(entry->code)},
                        {"type", entry->type},
                        {"nameTextId", entry->nameTextId},
                        {"name", CommandLine::nameJson(document.translate(entry->nameTextId))}});
    }
    return events;
}

} // namespace

int runShow(QStringList args, CommandLine::Failure *failure)
{
    const QString language = CommandLine::takeLanguage(args, failure);
    if (failure->code != CommandLine::Success) {
        return failure->code;
    }
    if (args.size() != 1 || args.first().startsWith("--")) {
        *failure = {CommandLine::UsageError, "expects one FILE"};
        return failure->code;
    }
    const QString path = args.first();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        *failure = {CommandLine::UnreadableInput, path + ": no readable file"};
        return failure->code;
    }

    const QuietLog quiet;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<IODeviceT> document(IODeviceT::loadStandardDefinitions(language));
    document->language = language;
    document->loadDocument(path, IODeviceT::DeviceIodd);
    const qint64 loadMs = timer.elapsed();
    if (!document->loadError.isEmpty()) {
        *failure = {CommandLine::UnreadableInput, path + ": " + document->loadError};
        return failure->code;
    }

    QJsonArray variables;
    for (const Variable *variable : document->getVariables()) {
        variables.append(variableJson(variable));
    }
    const DeviceFunctionT *function = document->deviceFunction();
    const UserInterfaceT *ui = function->userInterface.last();
    QJsonObject result{
        {"version", document->documentInfo.last()->version.value},
        {"language", language},
        {"loadMs", loadMs},
        {"variables", variables},
        {"menus", menusJson(*document, ui)},
        {"menuSets", QJsonObject{{"observer", menuSetJson(ui->observerRoleMenuSet.last())},
                                 {"maintenance", menuSetJson(ui->maintenanceRoleMenuSet.last())},
                                 {"specialist", menuSetJson(ui->specialistRoleMenuSet.last())}}},
        {"processData", processDataJson(function)},
        {"processDataRefs", processDataRefsJson(ui)},
        {"events", eventsJson(*document)},
    };
    insertStampJson(result, IoddStamp::checkFile(path));
    CommandLine::printJson(QJsonDocument(result), QJsonDocument::Indented);
    return CommandLine::Success;
}
