#pragma once

#include "iodd/datatypekind.h"
#include "iodd/iolinkklasse.h"
#include "iodd/textelements.h"

#include <memory>

class SingleValueT : public IOLinkKlasse
{
    IODD_ELEMENT(SingleValueT)
    AttributeDescriptor value{this, "value"};
    Slot<TextRefT> name{this, "Name"};
};

class ValueRangeT : public IOLinkKlasse
{
    IODD_ELEMENT(ValueRangeT)
    AttributeDescriptor lowerValue{this, "lowerValue"};
    AttributeDescriptor upperValue{this, "upperValue"};
    Slot<TextRefT> name{this, "Name"};
};

class BooleanT : public IOLinkKlasse
{
    IODD_ELEMENT(BooleanT)
    Slot<SingleValueT> singleValue{this, "SingleValue"};
};

// Base of the numeric types.
class NumberT : public IOLinkKlasse
{
public:
    Slot<SingleValueT> singleValue{this, "SingleValue"};
    Slot<ValueRangeT> valueRange{this, "ValueRange"};
};

class UIntegerT : public NumberT
{
    IODD_ELEMENT(UIntegerT)
    AttributeDescriptor bitLength{this, "bitLength"};
};

class IntegerT : public NumberT
{
    IODD_ELEMENT(IntegerT)
    AttributeDescriptor bitLength{this, "bitLength"};
};

class Float32T : public NumberT
{
    IODD_ELEMENT(Float32T)
};

class StringT : public IOLinkKlasse
{
    IODD_ELEMENT(StringT)
    AttributeDescriptor fixedLength{this, "fixedLength"};
    AttributeDescriptor encoding{this, "encoding"};
};

class OctetStringT : public IOLinkKlasse
{
    IODD_ELEMENT(OctetStringT)
    AttributeDescriptor fixedLength{this, "fixedLength"};
};

class TimeT : public IOLinkKlasse
{
    IODD_ELEMENT(TimeT)
};

class TimeSpanT : public IOLinkKlasse
{
    IODD_ELEMENT(TimeSpanT)
};

// A SimpleDatatype element, or the simple holder created for a Datatype element. At most one
// of the typed objects is set.
class SimpleDatatypeT : public IOLinkKlasse
{
    IODD_ELEMENT(SimpleDatatypeT)
    AttributeDescriptor xsiType{this, "xsi:type"};
    DatatypeKind kind = DatatypeKind::Other;

    std::unique_ptr<BooleanT> booleanT;
    std::unique_ptr<UIntegerT> uintegerT;
    std::unique_ptr<IntegerT> integerT;
    std::unique_ptr<Float32T> float32T;
    std::unique_ptr<StringT> stringT;
    std::unique_ptr<OctetStringT> octetStringT;
    std::unique_ptr<TimeT> timeT;
    std::unique_ptr<TimeSpanT> timeSpanT;
};

class DatatypeRefT : public IOLinkKlasse
{
    IODD_ELEMENT(DatatypeRefT)
    AttributeDescriptor datatypeId{this, "datatypeId"};
};

class RecordItemT : public IOLinkKlasse
{
    IODD_ELEMENT(RecordItemT)
    AttributeDescriptor subindex{this, "subindex"};
    AttributeDescriptor bitOffset{this, "bitOffset"};
    AttributeDescriptor accessRightRestriction{this, "accessRightRestriction"};
    Slot<SimpleDatatypeT> simpleDatatype{this, "SimpleDatatype"};
    Slot<DatatypeRefT> datatypeRef{this, "DatatypeRef"};
    Slot<TextRefT> name{this, "Name"};
    Slot<TextRefT> description{this, "Description"};
};

class RecordT : public IOLinkKlasse
{
    IODD_ELEMENT(RecordT)
    AttributeDescriptor bitLength{this, "bitLength"};
    AttributeDescriptor subindexAccessSupported{this, "subindexAccessSupported"};
    Slot<RecordItemT> recordItem{this, "RecordItem"};
};

class ArrayT : public IOLinkKlasse
{
    IODD_ELEMENT(ArrayT)
    AttributeDescriptor count{this, "count"};
    AttributeDescriptor subindexAccessSupported{this, "subindexAccessSupported"};
    Slot<SimpleDatatypeT> simpleDatatype{this, "SimpleDatatype"};
    Slot<DatatypeRefT> datatypeRef{this, "DatatypeRef"};
};

// The complex holder created for a Datatype element of record or array type.
class ComplexDatatypeT : public IOLinkKlasse
{
    IODD_ELEMENT(ComplexDatatypeT)
    // A copy of the element's type, not read from the document.
    AttributeDescriptor xsiType{QStringLiteral("xsi:type")};
    DatatypeKind kind = DatatypeKind::Other;

    std::unique_ptr<RecordT> recordT;
    std::unique_ptr<ArrayT> arrayT;
};

// Base of the two process data unions.
class ProcessDataUnionT : public IOLinkKlasse
{
};

class ProcessDataInUnionT : public ProcessDataUnionT
{
    IODD_ELEMENT(ProcessDataInUnionT)
};

class ProcessDataOutUnionT : public ProcessDataUnionT
{
    IODD_ELEMENT(ProcessDataOutUnionT)
};

// A Datatype element. Its xsi:type gives it one typed holder while it is read.
class DatatypeT : public IOLinkKlasse
{
    IODD_ELEMENT(DatatypeT)
    AttributeDescriptor id{this, "id"};
    AttributeDescriptor xsiType{this, "xsi:type"};
    DatatypeKind kind = DatatypeKind::Other;

    std::unique_ptr<SimpleDatatypeT> simple;
    std::unique_ptr<ComplexDatatypeT> complex;
    std::unique_ptr<ProcessDataUnionT> processDataUnion;
};

class DatatypeCollectionT : public IOLinkKlasse
{
    IODD_ELEMENT(DatatypeCollectionT)
    Slot<DatatypeT> datatype{this, "Datatype"};

    // The first Datatype element read with this id, or null.
    DatatypeT *find(const QString &id) const;
    // Every Datatype element read with this id, in document order.
    QList<DatatypeT *> findAll(const QString &id) const;

private:
    SlotIndex<DatatypeT> m_datatypesById{&DatatypeT::id};
};
