/*
 * Gives the two standard process data variables the layout of the device's own process data.
 * giveProcessDataLayout() picks one ProcessData as the source, finds each variable by its id,
 * resolves the datatype of the matching input or output item and lets giveLayout() write it into
 * the variable. The document is changed in place, so this has to run before anything is built from
 * these variables.
 */
#include "devicemodel/processdatavariables.h"

#include "iodd/datatypes.h"
#include "iodd/iodevicet.h"
#include "iodd/processdataelements.h"
#include "iodd/variable.h"
#include "iodd/variableresolver.h"

namespace {

const ProcessDataT *layoutSource(const IODeviceT *document)
{
    const DeviceFunctionT *function = document->deviceFunction();
    if (!function->processDataCollection.isPresent()) {
        return nullptr;
    }
    const QList<ProcessDataT *> all = function->processDataCollection.last()->processData.items();
    for (const ProcessDataT *processData : all) {
        if (!processData->condition.isPresent()) {
            return processData;
        }
    }
    return all.isEmpty() ? nullptr : all.first();
}

// The datatype the item names by DatatypeRef (the device's, else the standard one), or the one
// written inside it. The referenced element is taken rather than the item's copy of it because
// only the element carries the record's own type.
const DatatypeT *datatypeOf(const ProcessDataItemT *item, const IODeviceT *document)
{
    if (!item->datatypeRef.isPresent()) {
        return item->datatype.isPresent() ? item->datatype.last() : nullptr;
    }
    const QString id = item->datatypeRef.last()->datatypeId.value;
    const DatatypeT *found = document->deviceFunction()->datatypeCollection.last()->find(id);
    if (!found && document->standardDefinitions) {
        found = document->standardDefinitions->datatypeCollection.last()->find(id);
    }
    // Null when neither collection knows the id; the caller then leaves the variable as it is.
    return found;
}

Variable *findVariable(const IODeviceT *document, const QString &id)
{
    for (Variable *variable : document->getVariables()) {
        if (variable->id == id) {
            return variable;
        }
    }
    return nullptr;
}

void giveLayout(Variable *variable, const DatatypeT *datatype, IODeviceT *document)
{
    if (datatype->complex) {
        // Record items that name their datatype by DatatypeRef get a copy of it: the document
        // keeps process data outputs as written.
        ComplexDatatypeT resolved;
        resolved.kind = datatype->complex->kind;
        resolved.xsiType.value = datatype->complex->xsiType.value;
        copyComplexDatatype(datatype->complex.get(), &resolved,
                            document->deviceFunction()->datatypeCollection.last(), document);
        resolveComplexDatatype(&resolved, variable, document);
        // Set after resolveComplexDatatype(), which is handed the variable, so that the value
        // holds whatever that call writes.
        variable->datatype.subindexAccessSupported = false;
    } else if (datatype->simple) {
        setType(variable, datatype->simple->kind, datatype->simple->xsiType.value);
        fillDatatypeInfo(datatype->simple.get(), &variable->datatype, document);
    } else {
        // Leaves before the lengths are copied, so a datatype without content changes nothing.
        return;
    }
    // The value keeps its own copy of the lengths, which must follow the datatype just written.
    variable->value->bitLength = variable->datatype.bitLength;
    variable->value->fixedLength = variable->datatype.fixedLength;
}

} // namespace

void giveProcessDataLayout(IODeviceT *document)
{
    const ProcessDataT *source = layoutSource(document);
    if (!source) {
        return;
    }
    const struct
    {
        const char *variableId;
        const Slot<ProcessDataItemT> &item;
    } targets[] = {{"V_ProcessDataInput", source->processDataIn},
                   {"V_ProcessDataOutput", source->processDataOut}};
    for (const auto &target : targets) {
        Variable *variable = findVariable(document, QLatin1String(target.variableId));
        // A different value code or existing record items mean that the variable has a layout
        // already. A missing item skips only its own direction: for a device with input data
        // alone, the input variable gets its layout and the output variable stays untouched.
        if (!variable || variable->value->code != OtherCode || !variable->recordItems.isEmpty() ||
            !target.item.isPresent()) {
            continue;
        }
        if (const DatatypeT *datatype = datatypeOf(target.item.last(), document)) {
            giveLayout(variable, datatype, document);
        }
    }
}
