#pragma once

#include <QString>
#include <QtGlobal>

struct DatatypeInfo;

// The kinds of entry a menu reference can become (system commands, chosen by their variable's
// id before anything else, and sub-menus are made apart).
enum class MenuEntryKind
{
    Undefined,
    SingleDisplay,
    RecordDisplay,
    ArrayDisplay,
    VariableSelection,
    RecordSelection,
    Slider,
    TextEdit,
    Bool,
    NumberEdit,
    SelectionOrNumber,
};

// What the kind of an entry depends on: for a VariableRef the variable's, for a RecordItemRef
// the record item's datatype, single values and value ranges, and the access the reference
// leaves.
struct MenuEntryShape
{
    enum class Reference
    {
        Variable,
        RecordItem,
    };
    enum class Access
    {
        ReadOnly,
        ReadWrite,
        Other,
    };
    // UInteger and Integer are both Integer.
    enum class Datatype
    {
        Boolean,
        Integer,
        Float32,
        String,
        OctetString,
        Time,
        Array,
        Other,
    };

    Reference reference = Reference::Variable;
    Access access = Access::Other;
    Datatype datatype = Datatype::Other;
    int singleValues = 0;
    bool valueRange = false;
    // Every value of the value ranges is a single value (a range 0 … 3 beside the single
    // values 0, 1, 2 and 3): a selection offers them all.
    bool singleValuesCoverRange = false;

    // The shape of a reference to a value of datatype code code, described by datatype, with
    // the access text that applies ("ro", "rw" and "wo" compared exactly, "wo" as "rw"; anything
    // else is Other).
    static MenuEntryShape of(Reference reference, const QString &access, quint32 code,
                             const DatatypeInfo &datatype);
};

// The kind the menus make for a reference of this shape, read from one table.
MenuEntryKind menuEntryKind(const MenuEntryShape &shape);
