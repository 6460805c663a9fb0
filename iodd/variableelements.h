/*
 * Declares the elements that describe variables as named attribute descriptors and child slots,
 * each tied to its owner through the this pointer. VariableCollectionT gathers the four variable
 * kinds, which share AbstractVariableT and its embedded Variable. The resolver reads the
 * descriptors and slots and writes the outcome into that Variable.
 */
#pragma once

#include "iodd/datatypeelements.h"
#include "iodd/iolinkklasse.h"
#include "iodd/textelements.h"
#include "iodd/variable.h"

// Adds flags and a default to one record item, which the resolver finds by subindex.
class RecordItemInfoT : public IOLinkKlasse
{
    IODD_ELEMENT(RecordItemInfoT)
    AttributeDescriptor subindex{this, "subindex"};
    AttributeDescriptor defaultValue{this, "defaultValue"};
    AttributeDescriptor modifiesOtherVariables{this, "modifiesOtherVariables"};
    AttributeDescriptor excludedFromDataStorage{this, "excludedFromDataStorage"};
};

// Base of the four variable kinds; each carries the variable its resolution fills.
class AbstractVariableT : public IOLinkKlasse
{
public:
    AttributeDescriptor accessRights{this, "accessRights"};
    AttributeDescriptor dynamic{this, "dynamic"};
    AttributeDescriptor modifiesOtherVariables{this, "modifiesOtherVariables"};
    AttributeDescriptor excludedFromDataStorage{this, "excludedFromDataStorage"};
    Slot<DatatypeT> datatype{this, "Datatype"};
    // When the referenced datatype is found it takes precedence over one given inline.
    Slot<DatatypeRefT> datatypeRef{this, "DatatypeRef"};
    Slot<RecordItemInfoT> recordItemInfo{this, "RecordItemInfo"};
    Slot<TextRefT> name{this, "Name"};
    Slot<TextRefT> description{this, "Description"};

    // Held by value, so it lives exactly as long as its element.
    Variable variable;
};

// Carries its own index, whereas StdVariableRefT takes the index from the standard definition.
class VariableT : public AbstractVariableT
{
    IODD_ELEMENT(VariableT)
    AttributeDescriptor index{this, "index"};
    AttributeDescriptor id{this, "id"};
    // Not part of the base class, so resolveVariable needs a cast to reach it.
    AttributeDescriptor defaultValue{this, "defaultValue"};
};

class StdSingleValueRefT : public IOLinkKlasse
{
    IODD_ELEMENT(StdSingleValueRefT)
    AttributeDescriptor value{this, "value"};
};

// Narrows or overrides the items of a standard variable whose subindex matches.
class StdRecordItemRefT : public IOLinkKlasse
{
    IODD_ELEMENT(StdRecordItemRefT)
    AttributeDescriptor defaultValue{this, "defaultValue"};
    AttributeDescriptor subindex{this, "subindex"};
    Slot<StdSingleValueRefT> stdSingleValueRef{this, "StdSingleValueRef"};
    Slot<SingleValueT> singleValue{this, "SingleValue"};
    Slot<ValueRangeT> valueRange{this, "ValueRange"};
};

// Declares excludedFromDataStorage a second time; both descriptors receive the attribute.
class StdVariableRefT : public AbstractVariableT
{
    IODD_ELEMENT(StdVariableRefT)
    AttributeDescriptor id{this, "id"};
    AttributeDescriptor defaultValue{this, "defaultValue"};
    AttributeDescriptor fixedLengthRestriction{this, "fixedLengthRestriction"};
    AttributeDescriptor ownExcludedFromDataStorage{this, "excludedFromDataStorage"};
    // These four slots are applied after the standard definition has been resolved, because they
    // modify the lists and items it produces.
    Slot<StdSingleValueRefT> stdSingleValueRef{this, "StdSingleValueRef"};
    Slot<SingleValueT> singleValue{this, "SingleValue"};
    Slot<ValueRangeT> valueRange{this, "ValueRange"};
    Slot<StdRecordItemRefT> stdRecordItemRef{this, "StdRecordItemRef"};
};

class DirectParameterOverlayT : public AbstractVariableT
{
    IODD_ELEMENT(DirectParameterOverlayT)
    AttributeDescriptor id{this, "id"};
};

class StdDirectParameterRefT : public AbstractVariableT
{
    IODD_ELEMENT(StdDirectParameterRefT)
    AttributeDescriptor id{this, "id"};
};

// In the standard definitions, resolveStdVariableRef searches the Variable slot of this collection
// by id.
class VariableCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(VariableCollectionT)
    Slot<StdDirectParameterRefT> stdDirectParameterRef{this, "StdDirectParameterRef"};
    Slot<StdVariableRefT> stdVariableRef{this, "StdVariableRef"};
    Slot<DirectParameterOverlayT> directParameterOverlay{this, "DirectParameterOverlay"};
    Slot<VariableT> variable{this, "Variable"};
};
