#pragma once

#include <QString>

// What a datatype is. It is decided once, from the exact xsi:type of its element, while the
// document is read, and travels with the resolved variable and record item; nothing else
// looks at type names to learn it.
enum class DatatypeKind : quint8
{
    Other,
    Boolean,
    UInteger,
    Integer,
    Float32,
    String,
    OctetString,
    Time,
    TimeSpan,
    Array,
    Record,
    ProcessDataIn,
    ProcessDataOut,
};

// "UIntegerT" is UInteger, "RecordT" Record, "ProcessDataInUnionT" ProcessDataIn and so on. A
// namespace prefix ("iodd:UIntegerT") is allowed; anything else, other letter case included, is
// Other.
DatatypeKind datatypeKindOf(const QString &xsiType);

// The datatype codes of the value layer and the user interface, held by the value holders
// of resolved variables and record items and by the variable wrapper's records.
enum DatatypeCode : quint32
{
    BooleanCode = 0,
    UIntegerCode = 1,
    IntegerCode = 2,
    Float32Code = 3,
    StringCode = 4,
    OctetStringCode = 5,
    // 8 octets each; see iodd/iolinktime.h.
    TimeCode = 6,
    TimeSpanCode = 7,
    // Records, arrays and every other datatype: values live in the record items, if anywhere.
    OtherCode = 8,
};

// The one mapping from kinds to codes, the same for variables, record items and array elements.
DatatypeCode datatypeCode(DatatypeKind kind);
