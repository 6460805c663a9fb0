#include "iodd/datatypes.h"

#include "iodd/iodevicet.h"

namespace {

template<class Typed>
Typed *attachTyped(IOLinkKlasse *element, std::unique_ptr<Typed> &holder)
{
    holder.reset(new Typed);
    Typed *typed = holder.get();
    element->addMembersOf(*typed);
    return typed;
}

void copyAttribute(const AttributeDescriptor &source, AttributeDescriptor &target)
{
    target.name = source.name;
    target.value = source.value;
}

void copyType(const AttributeDescriptor &sourceType, DatatypeKind sourceKind,
              AttributeDescriptor &targetType, DatatypeKind &targetKind)
{
    copyAttribute(sourceType, targetType);
    targetKind = sourceKind;
}

void copySingleValues(const Slot<SingleValueT> &source, Slot<SingleValueT> &target)
{
    for (const SingleValueT *value : source.items()) {
        SingleValueT *copy = target.appendNew();
        copy->value.value = value->value.value;
        copy->name.borrowAll(value->name);
    }
}

void copyValueRanges(const Slot<ValueRangeT> &source, Slot<ValueRangeT> &target)
{
    for (const ValueRangeT *range : source.items()) {
        ValueRangeT *copy = target.appendNew();
        copy->lowerValue.value = range->lowerValue.value;
        copy->upperValue.value = range->upperValue.value;
        copy->name.borrowAll(range->name);
    }
}

template<class Number>
void copyNumber(const Number *source, std::unique_ptr<Number> &target)
{
    target.reset(new Number);
    if (source) {
        copySingleValues(source->singleValue, target->singleValue);
        copyValueRanges(source->valueRange, target->valueRange);
    }
}

const DatatypeT *findSimple(const DatatypeCollectionT *collection, const QString &id)
{
    const DatatypeT *found = collection ? collection->find(id) : nullptr;
    return found && found->simple ? found : nullptr;
}

DatatypeCollectionT *deviceCollection(IODeviceT *device)
{
    return device->deviceFunction()->datatypeCollection.last();
}

const DatatypeCollectionT *standardCollection(const IODDStandardDefinitionsT *standard)
{
    return standard ? standard->datatypeCollection.last() : nullptr;
}

// Gives items of record (and the element of array) that name a simple datatype by DatatypeRef
// and carry none yet a copy of it.
void resolveItemTypes(RecordT *record, ArrayT *array, const DatatypeCollectionT *device,
                      const DatatypeCollectionT *standard)
{
    auto lookUp = [&](const QString &id) {
        const DatatypeT *found = findSimple(device, id);
        return found ? found : findSimple(standard, id);
    };
    if (record) {
        for (RecordItemT *item : record->recordItem.items()) {
            if (!item->datatypeRef.isPresent() || item->simpleDatatype.isPresent()) {
                continue;
            }
            if (const DatatypeT *found = lookUp(item->datatypeRef.last()->datatypeId.value)) {
                copySimpleDatatype(found->simple.get(), item->simpleDatatype.appendNew());
            }
        }
    }
    if (array && array->datatypeRef.isPresent() && !array->simpleDatatype.isPresent()) {
        if (const DatatypeT *found = lookUp(array->datatypeRef.last()->datatypeId.value)) {
            copySimpleDatatype(found->simple.get(), array->simpleDatatype.appendNew());
        }
    }
}

} // namespace

void applyDatatypeType(IOLinkKlasse *element, AttributeDescriptor *typeDescriptor,
                       const QString &typeText)
{
    const DatatypeKind kind = datatypeKindOf(typeText);
    auto *datatype = dynamic_cast<DatatypeT *>(element);
    auto *simple = dynamic_cast<SimpleDatatypeT *>(element);
    if (datatype) {
        datatype->kind = kind;
    } else if (simple) {
        simple->kind = kind;
    }
    switch (kind) {
    case DatatypeKind::Other:
        return;
    case DatatypeKind::ProcessDataIn:
    case DatatypeKind::ProcessDataOut:
        if (datatype) {
            datatype->processDataUnion.reset(
                kind == DatatypeKind::ProcessDataIn
                    ? static_cast<ProcessDataUnionT *>(new ProcessDataInUnionT)
                    : new ProcessDataOutUnionT);
        }
        return;
    case DatatypeKind::Record:
    case DatatypeKind::Array:
        if (datatype) {
            datatype->complex.reset(new ComplexDatatypeT);
            copyType(*typeDescriptor, kind, datatype->complex->xsiType, datatype->complex->kind);
            if (kind == DatatypeKind::Record) {
                attachTyped(element, datatype->complex->recordT);
            } else {
                attachTyped(element, datatype->complex->arrayT);
            }
        }
        return;
    default:
        break;
    }

    if (datatype) {
        datatype->simple.reset(new SimpleDatatypeT);
        simple = datatype->simple.get();
        copyType(*typeDescriptor, kind, simple->xsiType, simple->kind);
    }
    if (!simple) {
        return;
    }
    switch (kind) {
    case DatatypeKind::Boolean:
        attachTyped(element, simple->booleanT);
        break;
    case DatatypeKind::UInteger:
        attachTyped(element, simple->uintegerT);
        break;
    case DatatypeKind::Integer:
        attachTyped(element, simple->integerT);
        break;
    case DatatypeKind::Float32:
        attachTyped(element, simple->float32T);
        break;
    case DatatypeKind::TimeSpan:
        attachTyped(element, simple->timeSpanT);
        break;
    case DatatypeKind::Time:
        attachTyped(element, simple->timeT);
        break;
    case DatatypeKind::OctetString:
        attachTyped(element, simple->octetStringT);
        break;
    case DatatypeKind::String:
        attachTyped(element, simple->stringT);
        break;
    default:
        break;
    }
}

void copySimpleDatatype(const SimpleDatatypeT *source, SimpleDatatypeT *target)
{
    copyType(source->xsiType, source->kind, target->xsiType, target->kind);
    switch (source->kind) {
    case DatatypeKind::Boolean:
        target->booleanT.reset(new BooleanT);
        if (source->booleanT) {
            copySingleValues(source->booleanT->singleValue, target->booleanT->singleValue);
        }
        break;
    case DatatypeKind::UInteger:
        copyNumber(source->uintegerT.get(), target->uintegerT);
        if (source->uintegerT) {
            target->uintegerT->bitLength.value = source->uintegerT->bitLength.value;
        }
        break;
    case DatatypeKind::Integer:
        copyNumber(source->integerT.get(), target->integerT);
        if (source->integerT) {
            target->integerT->bitLength.value = source->integerT->bitLength.value;
        }
        break;
    case DatatypeKind::Float32:
        copyNumber(source->float32T.get(), target->float32T);
        break;
    case DatatypeKind::String:
        target->stringT.reset(new StringT);
        if (source->stringT) {
            target->stringT->fixedLength.value = source->stringT->fixedLength.value;
            target->stringT->encoding.value = source->stringT->encoding.value;
        }
        break;
    case DatatypeKind::OctetString:
        target->octetStringT.reset(new OctetStringT);
        if (source->octetStringT) {
            target->octetStringT->fixedLength.value = source->octetStringT->fixedLength.value;
        }
        break;
    case DatatypeKind::Time:
        target->timeT.reset(new TimeT);
        break;
    case DatatypeKind::TimeSpan:
        target->timeSpanT.reset(new TimeSpanT);
        break;
    default:
        break;
    }
}

void copyComplexDatatype(const ComplexDatatypeT *source, ComplexDatatypeT *target,
                         const DatatypeCollectionT *collection, IODeviceT *budget)
{
    if (source->kind == DatatypeKind::Array) {
        // Keeps what an array needs to be decoded: its count and element datatype.
        target->arrayT.reset(new ArrayT);
        const ArrayT *array = source->arrayT.get();
        if (!array) {
            return;
        }
        target->arrayT->count.value = array->count.value;
        target->arrayT->subindexAccessSupported.value = array->subindexAccessSupported.value;
        if (array->simpleDatatype.isPresent()) {
            copySimpleDatatype(array->simpleDatatype.last(),
                               target->arrayT->simpleDatatype.appendNew());
        } else if (array->datatypeRef.isPresent()) {
            const DatatypeT *found =
                findSimple(collection, array->datatypeRef.last()->datatypeId.value);
            if (found) {
                copySimpleDatatype(found->simple.get(), target->arrayT->simpleDatatype.appendNew());
            }
        }
        return;
    }
    if (source->kind != DatatypeKind::Record || !source->recordT) {
        return;
    }
    target->recordT.reset(new RecordT);
    RecordT *record = target->recordT.get();
    record->bitLength.value = source->recordT->bitLength.value;
    const Slot<RecordItemT> &items = source->recordT->recordItem;
    // Every item looked up or copied takes one from the budget, every further copy of one item
    // one more: process data sharing a record by reference must not multiply work unbounded.
    auto granted = [budget]() { return !budget || budget->takeItemBudget(1) == 1; };
    for (int i = 0; i < items.size(); ++i) {
        const RecordItemT *item = items.at(i);
        auto newItem = [&]() {
            RecordItemT *copy = record->recordItem.appendNew();
            copy->subindex.value = item->subindex.value;
            copy->bitOffset.value = item->bitOffset.value;
            copy->accessRightRestriction.value = item->accessRightRestriction.value;
            copy->name.borrowAll(item->name);
            copy->description.borrowAll(item->description);
            return copy->simpleDatatype.appendNew();
        };
        if (item->datatypeRef.isPresent()) {
            if (!collection) {
                continue;
            }
            if (!granted()) {
                return;
            }
            bool firstCopy = true;
            const QString id = item->datatypeRef.last()->datatypeId.value;
            for (const DatatypeT *datatype : collection->findAll(id)) {
                if (!datatype->simple) {
                    continue;
                }
                if (!firstCopy && !granted()) {
                    return;
                }
                firstCopy = false;
                copySimpleDatatype(datatype->simple.get(), newItem());
            }
        } else if (item->simpleDatatype.isPresent()) {
            if (!granted()) {
                return;
            }
            copySimpleDatatype(item->simpleDatatype.last(), newItem());
        }
    }
}

void resolveDatatypeReferences(IODDStandardDefinitionsT *standard)
{
    const DatatypeCollectionT *collection = standard->datatypeCollection.last();
    for (VariableT *variable : standard->variableCollection.last()->variable.items()) {
        DatatypeT *datatype = variable->datatype.last();
        if (datatype->complex) {
            RecordT *record = datatype->complex->recordT.get();
            if (!record) {
                continue;
            }
            for (RecordItemT *item : record->recordItem.items()) {
                if (!item->datatypeRef.isPresent()) {
                    continue;
                }
                const DatatypeT *found =
                    findSimple(collection, item->datatypeRef.last()->datatypeId.value);
                if (found) {
                    copySimpleDatatype(found->simple.get(), item->simpleDatatype.appendNew());
                }
            }
        } else if (variable->datatypeRef.isPresent()) {
            const DatatypeT *found =
                collection->find(variable->datatypeRef.last()->datatypeId.value);
            if (!found) {
                continue;
            }
            DatatypeT *copy = variable->datatype.appendNew();
            copyType(found->xsiType, found->kind, copy->xsiType, copy->kind);
            if (found->simple) {
                copy->simple.reset(new SimpleDatatypeT);
                copySimpleDatatype(found->simple.get(), copy->simple.get());
            } else if (found->complex) {
                copy->complex.reset(new ComplexDatatypeT);
                copyComplexDatatype(found->complex.get(), copy->complex.get(), collection);
            }
        }
    }
}

void resolveProcessDataTypes(IODeviceT *device)
{
    const DatatypeCollectionT *deviceTypes = deviceCollection(device);
    const DeviceFunctionT *function = device->deviceFunction();
    const ProcessDataCollectionT *collection = function->processDataCollection.last();
    QList<ProcessDataItemT *> items;
    for (ProcessDataT *processData : collection->processData.items()) {
        // Outputs name their datatypes as inputs do.
        for (const Slot<ProcessDataItemT> *slot :
             {&processData->processDataIn, &processData->processDataOut}) {
            if (slot->isPresent()) {
                items.append(slot->last());
            }
        }
    }
    for (ProcessDataItemT *item : items) {
        if (!item->datatypeRef.isPresent()) {
            DatatypeT *datatype = item->datatype.last();
            if (datatype->kind != DatatypeKind::Record || !datatype->complex ||
                !datatype->complex->recordT) {
                continue;
            }
            for (RecordItemT *recordItem : datatype->complex->recordT->recordItem.items()) {
                if (!recordItem->datatypeRef.isPresent()) {
                    continue;
                }
                const DatatypeT *found =
                    findSimple(deviceTypes, recordItem->datatypeRef.last()->datatypeId.value);
                if (found) {
                    copySimpleDatatype(found->simple.get(), recordItem->simpleDatatype.appendNew());
                }
            }
            continue;
        }
        const QString id = item->datatypeRef.last()->datatypeId.value;
        const DatatypeCollectionT *where = deviceTypes;
        const DatatypeT *found = deviceTypes->find(id);
        if (!found) {
            where = standardCollection(device->standardDefinitions);
            found = where ? where->find(id) : nullptr;
        }
        if (!found) {
            continue;
        }
        DatatypeT *copy = item->datatype.appendNew();
        copyType(found->xsiType, found->kind, copy->xsiType, copy->kind);
        if (found->simple) {
            copy->simple.reset(new SimpleDatatypeT);
            copySimpleDatatype(found->simple.get(), copy->simple.get());
        }
        if (found->complex) {
            copy->complex.reset(new ComplexDatatypeT);
            copyComplexDatatype(found->complex.get(), copy->complex.get(), where, device);
        }
    }
}

void resolveDeviceItemTypes(IODeviceT *device, const IODDStandardDefinitionsT *standard)
{
    const DatatypeCollectionT *deviceTypes = deviceCollection(device);
    const DatatypeCollectionT *standardTypes = standardCollection(standard);
    auto resolve = [&](DatatypeT *datatype) {
        if (datatype->complex) {
            resolveItemTypes(datatype->complex->recordT.get(), datatype->complex->arrayT.get(),
                             deviceTypes, standardTypes);
        }
    };
    for (DatatypeT *datatype : deviceTypes->datatype.items()) {
        resolve(datatype);
    }
    const VariableCollectionT *variables = device->variableCollection();
    for (VariableT *variable : variables->variable.items()) {
        if (variable->datatype.isPresent()) {
            resolve(variable->datatype.last());
        }
    }
}
