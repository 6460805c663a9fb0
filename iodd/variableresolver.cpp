#include "iodd/variableresolver.h"

#include "iodd/datatypes.h"
#include "iodd/iodevicet.h"
#include "iodd/logcategory.h"
#include "iodd/standarddefinitionset.h"
#include "iodd/standardvariableids.h"

#include <QDebug>

#include <cstring>

namespace {

// The largest lengths a datatype may have: an ISDU carries 232 octets, a number 64 bits.
// Whatever an IODD gives beyond is taken as these, so that nothing sized by a length (a value,
// a payload) can exhaust memory.
constexpr quint32 maxOctets = 232;
constexpr quint32 maxBits = maxOctets * 8;
constexpr quint32 maxNumberBits = 64;

// A length attribute read within its limit; unreadable text gives 0, as before.
quint32 limitedLength(const QString &text, quint32 limit, const char *what)
{
    bool ok = false;
    const qulonglong length = text.toULongLong(&ok, 10);
    if (!ok) {
        return 0;
    }
    if (length > limit) {
        qCWarning(lcIodd) << "IODD WARNING:" << what << text << "is beyond" << limit << "; taken as"
                          << limit;
        return limit;
    }
    return quint32(length);
}

// The bits one value of a simple datatype takes; 0 when its kind has no length.
quint32 bitsOf(const SimpleDatatypeT *simple)
{
    switch (simple->kind) {
    case DatatypeKind::Boolean:
        return 1;
    case DatatypeKind::Float32:
        return 32;
    case DatatypeKind::Time:
    case DatatypeKind::TimeSpan:
        return 64;
    case DatatypeKind::UInteger:
        return simple->uintegerT
                   ? limitedLength(simple->uintegerT->bitLength.value, maxNumberBits, "bitLength")
                   : 0;
    case DatatypeKind::Integer:
        return simple->integerT
                   ? limitedLength(simple->integerT->bitLength.value, maxNumberBits, "bitLength")
                   : 0;
    case DatatypeKind::String:
        return simple->stringT
                   ? limitedLength(simple->stringT->fixedLength.value, maxOctets, "fixedLength") * 8
                   : 0;
    case DatatypeKind::OctetString:
        return simple->octetStringT ? limitedLength(simple->octetStringT->fixedLength.value,
                                                    maxOctets, "fixedLength") *
                                          8
                                    : 0;
    default:
        return 0;
    }
}

bool isTrue(const AttributeDescriptor &attribute)
{
    return attribute.value == QLatin1String("true");
}

// An integer as written in decimal, exactly in 64 bits: signed for Integer, unsigned for
// UInteger (where a negative text keeps its bits, as the IODD's author meant them).
void readInteger(const QString &text, quint32 code, DatatypeValue *holder)
{
    bool ok = false;
    if (code == UIntegerCode) {
        holder->value.uinteger = text.trimmed().toULongLong(&ok, 10);
        if (ok) {
            return;
        }
    }
    holder->value.integer = text.trimmed().toLongLong(nullptr, 10);
}

QString textIdOf(const Slot<TextRefT> &slot)
{
    return slot.last() ? slot.last()->textId.value : QString();
}

void setTexts(const Slot<TextRefT> &slot, IODeviceT *document, QString *text, QString *textId)
{
    *textId = textIdOf(slot);
    *text = document->translate(*textId);
}

// Reads a bound or a value as the datatype's kind: UInteger and Integer as 64-bit decimals,
// Float32 as float, Boolean by toBool; anything else leaves the holder fresh.
void readByKind(const QString &text, DatatypeKind kind, DatatypeValue *holder)
{
    switch (kind) {
    case DatatypeKind::UInteger:
    case DatatypeKind::Integer:
        holder->code = datatypeCode(kind);
        readInteger(text, holder->code, holder);
        break;
    case DatatypeKind::Float32:
        holder->code = Float32Code;
        holder->value.float32 = float(text.toDouble());
        break;
    case DatatypeKind::Boolean:
        holder->code = BooleanCode;
        holder->value.boolean = toBool(text, QString()) ? 1 : 0;
        break;
    default:
        break;
    }
}

void replaceValueRanges(DatatypeInfo *info, const Slot<ValueRangeT> &ranges, IODeviceT *document)
{
    info->clearValueRanges();
    for (const ValueRangeT *range : ranges.items()) {
        auto *entry = new ValueRangeEntry;
        setTexts(range->name, document, &entry->name, &entry->nameTextId);
        readByKind(range->lowerValue.value, info->kind, &entry->lower);
        readByKind(range->upperValue.value, info->kind, &entry->upper);
        info->valueRanges.append(entry);
    }
}

// Keeps the single values that stdRefs name and appends own ones; without either the
// existing single values stay.
void filterSingleValues(DatatypeInfo *info, const Slot<StdSingleValueRefT> &stdRefs,
                        const Slot<SingleValueT> &own, IODeviceT *document)
{
    if (!stdRefs.isPresent() && !own.isPresent()) {
        return;
    }
    QList<SingleValueEntry *> kept;
    for (SingleValueEntry *entry : qAsConst(info->singleValues)) {
        const QString text = valueText(&entry->value);
        bool named = false;
        for (const StdSingleValueRefT *ref : stdRefs.items()) {
            named = named || ref->value.value == text;
        }
        if (named) {
            kept.append(entry);
        } else {
            delete entry;
        }
    }
    info->singleValues = kept;
    for (const SingleValueT *value : own.items()) {
        auto *entry = new SingleValueEntry;
        setTexts(value->name, document, &entry->name, &entry->nameTextId);
        readByKind(value->value.value, info->kind, &entry->value);
        info->singleValues.append(entry);
    }
}

void setRecordItemDefault(Variable *variable, quint32 subindex, const QString &text)
{
    for (myRecordItem *item : qAsConst(variable->recordItems)) {
        if (item->subindex == subindex) {
            item->hasDefault = true;
            convertText(text, item->defaultValue, TextForm::RecordItemDefault);
            convertText(text, item->value, TextForm::RecordItemDefault);
        }
    }
}

// Applies what a StdVariableRef says about single record items of the standard variable.
void applyStdRecordItemRefs(StdVariableRefT *element, IODeviceT *document)
{
    Variable *variable = &element->variable;
    for (const StdRecordItemRefT *ref : element->stdRecordItemRef.items()) {
        const quint32 subindex = ref->subindex.value.toUInt();
        if (!ref->defaultValue.value.isEmpty()) {
            setRecordItemDefault(variable, subindex, ref->defaultValue.value);
        }
        for (myRecordItem *item : qAsConst(variable->recordItems)) {
            if (item->subindex != subindex) {
                continue;
            }
            if (ref->valueRange.isPresent()) {
                replaceValueRanges(&item->datatype, ref->valueRange, document);
            }
            filterSingleValues(&item->datatype, ref->stdSingleValueRef, ref->singleValue, document);
        }
    }
}

// The last bitLength attribute declared in the subtree of element (the elements read); false
// when there is none.
bool findBitLength(const IOLinkKlasse *element, QString *found)
{
    bool any = false;
    for (const AttributeDescriptor *attribute : element->attributes()) {
        if (attribute->name == QLatin1String("bitLength")) {
            *found = attribute->value;
            any = true;
        }
    }
    for (const ChildSlot *slot : element->childSlots()) {
        for (int i = 0; i < slot->size(); ++i) {
            any = findBitLength(slot->element(i), found) || any;
        }
    }
    return any;
}

void setTypeOf(DatatypeInfo *info, DatatypeValue *value, DatatypeValue *defaultValue,
               DatatypeKind kind, const QString &typeText)
{
    info->typeName = typeText;
    info->kind = kind;
    const quint32 code = datatypeCode(kind);
    value->code = code;
    defaultValue->code = code;
    const quint32 bits = code == BooleanCode                        ? 1
                         : code == Float32Code                      ? 32
                         : code == TimeCode || code == TimeSpanCode ? 64
                                                                    : 0;
    if (bits) {
        info->bitLength = bits;
        value->bitLength = bits;
        defaultValue->bitLength = bits;
    }
}

void copyLengths(const DatatypeInfo &info, DatatypeValue *holder)
{
    holder->bitLength = info.bitLength;
    holder->fixedLength = info.fixedLength;
}

DatatypeT *lookUpDatatype(const QString &id, IODeviceT *document,
                          IODDStandardDefinitionsT *standard)
{
    DatatypeT *found = document->deviceFunction()->datatypeCollection.last()->find(id);
    if (!found && standard) {
        found = standard->datatypeCollection.last()->find(id);
    }
    return found;
}

} // namespace

void setType(Variable *variable, DatatypeKind kind, const QString &typeText)
{
    setTypeOf(&variable->datatype, variable->value, variable->defaultValue, kind, typeText);
}

void setType(myRecordItem *item, DatatypeKind kind, const QString &typeText)
{
    setTypeOf(&item->datatype, item->value, item->defaultValue, kind, typeText);
}

void fillDatatypeInfo(const SimpleDatatypeT *simple, DatatypeInfo *target, IODeviceT *document,
                      DatatypeValue *defaultHolder)
{
    target->fixedLength = 0;
    target->bitLength = 0;
    // Variables that share one datatype by reference each get its values: they draw on the
    // document's budget like record items.
    auto addSingleValue = [&](const SingleValueT *value, quint32 code) {
        if (document->takeItemBudget(1) == 0) {
            return;
        }
        auto *entry = new SingleValueEntry;
        setTexts(value->name, document, &entry->name, &entry->nameTextId);
        entry->value.code = code;
        if (code == BooleanCode) {
            entry->value.value.boolean = toBool(value->value.value, entry->nameTextId) ? 1 : 0;
        } else if (code == Float32Code) {
            entry->value.value.float32 = float(value->value.value.toDouble());
        } else {
            readInteger(value->value.value, code, &entry->value);
        }
        if (defaultHolder && code != BooleanCode) {
            defaultHolder->value.uinteger = entry->value.value.uinteger;
        }
        target->singleValues.append(entry);
    };
    auto addValueRange = [&](const ValueRangeT *range, quint32 code) {
        if (document->takeItemBudget(1) == 0) {
            return;
        }
        auto *entry = new ValueRangeEntry;
        setTexts(range->name, document, &entry->name, &entry->nameTextId);
        entry->lower.code = code;
        entry->upper.code = code;
        if (code == Float32Code) {
            entry->lower.value.float32 = float(range->lowerValue.value.toDouble());
            entry->upper.value.float32 = float(range->upperValue.value.toDouble());
        } else {
            readInteger(range->lowerValue.value, code, &entry->lower);
            readInteger(range->upperValue.value, code, &entry->upper);
        }
        if (defaultHolder) {
            defaultHolder->value.uinteger = entry->lower.value.uinteger;
        }
        target->valueRanges.append(entry);
    };
    auto addNumber = [&](const NumberT *number, quint32 code) {
        for (const SingleValueT *value : number->singleValue.items()) {
            addSingleValue(value, code);
        }
        for (const ValueRangeT *range : number->valueRange.items()) {
            addValueRange(range, code);
        }
    };

    switch (simple->kind) {
    case DatatypeKind::Boolean:
        target->bitLength = 1;
        if (simple->booleanT) {
            for (const SingleValueT *value : simple->booleanT->singleValue.items()) {
                addSingleValue(value, BooleanCode);
            }
        }
        break;
    case DatatypeKind::UInteger:
        if (simple->uintegerT) {
            target->bitLength =
                limitedLength(simple->uintegerT->bitLength.value, maxNumberBits, "bitLength");
            addNumber(simple->uintegerT.get(), UIntegerCode);
        }
        break;
    case DatatypeKind::Integer:
        if (simple->integerT) {
            target->bitLength =
                limitedLength(simple->integerT->bitLength.value, maxNumberBits, "bitLength");
            addNumber(simple->integerT.get(), IntegerCode);
        }
        break;
    case DatatypeKind::Float32:
        target->bitLength = 32;
        if (simple->float32T) {
            addNumber(simple->float32T.get(), Float32Code);
        }
        break;
    case DatatypeKind::String:
        if (simple->stringT) {
            target->fixedLength =
                limitedLength(simple->stringT->fixedLength.value, maxOctets, "fixedLength");
            target->encoding = simple->stringT->encoding.value;
        }
        break;
    case DatatypeKind::OctetString:
        if (simple->octetStringT) {
            target->fixedLength =
                limitedLength(simple->octetStringT->fixedLength.value, maxOctets, "fixedLength");
        }
        break;
    case DatatypeKind::Time:
    case DatatypeKind::TimeSpan:
        target->bitLength = 64;
        break;
    default:
        break;
    }
}

void resolveComplexDatatype(const ComplexDatatypeT *complex, Variable *variable,
                            IODeviceT *document)
{
    if (complex->kind == DatatypeKind::Array) {
        const ArrayT *array = complex->arrayT.get();
        if (!array || !array->simpleDatatype.isPresent()) {
            return;
        }
        const SimpleDatatypeT *element = array->simpleDatatype.last();
        // Counted against what the elements take of one ISDU before any is made.
        const quint32 fitting = maxBits / qMax<quint32>(1, bitsOf(element));
        const qulonglong given = array->count.value.toULongLong();
        quint32 count = quint32(qMin<qulonglong>(given, fitting));
        if (given > fitting) {
            qCWarning(lcIodd) << "IODD WARNING: array of" << variable->id << "has" << given
                              << "elements; only the first" << count << "are used.";
        }
        count = document->takeItemBudget(count);
        const bool bySubindex =
            !array->subindexAccessSupported.value.contains(QLatin1String("false"));
        variable->datatype.subindexAccessSupported = bySubindex;
        quint32 elementBits = 0;
        quint32 elementOctets = 0;
        for (quint32 i = 0; i < count; ++i) {
            auto *item = new myRecordItem;
            variable->recordItems.append(item);
            fillDatatypeInfo(element, &item->datatype, document);
            setType(item, element->kind, element->xsiType.value);
            copyLengths(item->datatype, item->value);
            item->index = variable->index;
            elementBits = item->datatype.bitLength;
            elementOctets = item->datatype.fixedLength;
            const quint32 stride = elementBits < 1 ? elementOctets * 8 : elementBits;
            if (element->kind == DatatypeKind::OctetString) {
                // The event-list layout, which the octet-string array decoding reads by
                // position from the start of the payload.
                item->subindex = bySubindex ? i + 1 : 0;
                item->bitOffset = bySubindex ? 0 : i * stride;
            } else {
                // As IO-Link lays out arrays: element 1 in the first octets, so that a read of
                // the whole array and one of element i give the same values.
                item->subindex = i + 1;
                item->bitOffset = (count - 1 - i) * stride;
            }
        }
        variable->datatype.bitLength = count * elementBits;
        variable->datatype.fixedLength = count * elementOctets;
        return;
    }
    if (complex->kind != DatatypeKind::Record || !complex->recordT) {
        return;
    }
    const RecordT *record = complex->recordT.get();
    variable->datatype.subindexAccessSupported =
        !record->subindexAccessSupported.value.contains(QLatin1String("false"));
    variable->datatype.bitLength = limitedLength(record->bitLength.value, maxBits, "bitLength");
    variable->datatype.typeName = complex->xsiType.value;
    variable->datatype.kind = complex->kind;
    for (const RecordItemT *recordItem : record->recordItem.items()) {
        const QString nameTextId = textIdOf(recordItem->name);
        if (nameTextId.toLower().contains(QLatin1String("reserved"))) {
            variable->reservedSubindexes.append(recordItem->subindex.value.toUInt());
            continue;
        }
        if (document->takeItemBudget(1) == 0) {
            break;
        }
        auto *item = new myRecordItem;
        variable->recordItems.append(item);
        item->nameTextId = nameTextId;
        item->name = document->translate(nameTextId);
        if (!recordItem->simpleDatatype.isPresent()) {
            continue;
        }
        const SimpleDatatypeT *simple = recordItem->simpleDatatype.last();
        setType(item, simple->kind, simple->xsiType.value);
        item->bitOffset = recordItem->bitOffset.value.toUInt();
        item->subindex = recordItem->subindex.value.toUInt();
        item->index = variable->index;
        item->hasDefault = false;
        fillDatatypeInfo(simple, &item->datatype, document);
        copyLengths(item->datatype, item->value);
        copyLengths(item->datatype, item->defaultValue);
        resetValue(item->defaultValue);
        copyValue(*item->defaultValue, item->value);
        if (recordItem->description.isPresent()) {
            setTexts(recordItem->description, document, &item->description,
                     &item->descriptionTextId);
        }
        if (!recordItem->accessRightRestriction.value.isEmpty()) {
            item->accessRights = recordItem->accessRightRestriction.value;
        } else if (!variable->accessRights.isEmpty()) {
            item->accessRights = variable->accessRights;
        } else {
            item->accessRights = QStringLiteral("rw");
            variable->accessRights = QStringLiteral("rw");
        }
        QString bitLength;
        if (findBitLength(recordItem, &bitLength)) {
            item->datatype.bitLength = limitedLength(bitLength, maxBits, "bitLength");
        }
    }
}

void resolveVariable(AbstractVariableT *element, IODeviceT *document,
                     IODDStandardDefinitionsT *standard)
{
    Variable *variable = &element->variable;
    if (element->accessRights.value.isEmpty()) {
        element->accessRights.value = QStringLiteral("rw");
    }
    variable->accessRights = element->accessRights.value;
    variable->dynamic = isTrue(element->dynamic);
    variable->modifiesOtherVariables = isTrue(element->modifiesOtherVariables);
    variable->excludedFromDataStorage = isTrue(element->excludedFromDataStorage);

    const QString datatypeId =
        element->datatypeRef.last() ? element->datatypeRef.last()->datatypeId.value : QString();
    if (!datatypeId.isEmpty()) {
        if (DatatypeT *found = lookUpDatatype(datatypeId, document, standard)) {
            element->datatype.borrowAsLast(found);
        }
    }
    const DatatypeT *datatype = element->datatype.last();
    setType(variable, datatype->kind, datatype->xsiType.value);
    variable->datatype.datatypeId = datatype->id.value;

    if (auto *plain = dynamic_cast<VariableT *>(element)) {
        variable->hasDefault = !plain->defaultValue.value.isEmpty();
        if (variable->hasDefault) {
            convertText(plain->defaultValue.value, variable->defaultValue);
        } else {
            resetValue(variable->defaultValue);
        }
    }

    if (datatype->simple) {
        // A default the IODD states stays; only without one does a value of the datatype's
        // own lists stand in as the initial value.
        fillDatatypeInfo(datatype->simple.get(), &variable->datatype, document,
                         variable->hasDefault ? nullptr : variable->defaultValue);
    } else if (datatype->complex) {
        resolveComplexDatatype(datatype->complex.get(), variable, document);
    }
    copyLengths(variable->datatype, variable->value);
    copyValue(*variable->defaultValue, variable->value);

    for (const RecordItemInfoT *info : element->recordItemInfo.items()) {
        auto *entry = new RecordItemInfoEntry;
        entry->subindex = info->subindex.value.toUInt();
        entry->modifiesOtherVariables = isTrue(info->modifiesOtherVariables);
        entry->excludedFromDataStorage = isTrue(info->excludedFromDataStorage);
        entry->defaultValue = info->defaultValue.value;
        variable->recordItemInfos.append(entry);
        if (!entry->defaultValue.isEmpty()) {
            setRecordItemDefault(variable, entry->subindex, entry->defaultValue);
        }
    }

    setTexts(element->name, document, &variable->name, &variable->nameTextId);
    if (element->description.isPresent()) {
        setTexts(element->description, document, &variable->description,
                 &variable->descriptionTextId);
    } else {
        variable->description.clear();
        variable->descriptionTextId.clear();
    }
}

void resolveStdVariableRef(StdVariableRefT *element, IODeviceT *document,
                           IODDStandardDefinitionsT *standard)
{
    if (!standard || element->id.value.isEmpty()) {
        return;
    }
    // Resolved under its 1.1 name, so that whatever looks for a standard variable finds it
    // whichever schema the file was written for.
    const QString id = currentStandardVariableId(element->id.value);
    const StandardDefinitionSet *set = document->standardSet();
    VariableT *definition = set ? set->findVariable(id) : nullptr;
    if (!definition) {
        return;
    }
    Variable *variable = &element->variable;
    variable->index = quint16(definition->index.value.toUInt());
    variable->id = id;
    const DatatypeT *standardType = definition->datatype.last();
    setType(variable, standardType->kind, standardType->xsiType.value);
    variable->hasDefault = !element->defaultValue.value.isEmpty();
    if (variable->hasDefault) {
        convertText(element->defaultValue.value, variable->defaultValue);
    } else {
        resetValue(variable->defaultValue);
    }

    element->datatype.borrowAll(definition->datatype);
    element->datatypeRef.borrowAll(definition->datatypeRef);
    element->recordItemInfo.borrowAll(definition->recordItemInfo);
    element->name.borrowAll(definition->name);
    if (!element->description.isPresent()) {
        element->description.borrowAll(definition->description);
    }
    element->accessRights.value = definition->accessRights.value;
    element->dynamic.value = definition->dynamic.value;
    element->modifiesOtherVariables.value = definition->modifiesOtherVariables.value;

    resolveVariable(element, document, standard);

    replaceValueRanges(&variable->datatype, element->valueRange, document);
    filterSingleValues(&variable->datatype, element->stdSingleValueRef, element->singleValue,
                       document);
    applyStdRecordItemRefs(element, document);
}
