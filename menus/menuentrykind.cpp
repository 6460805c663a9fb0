#include "menus/menuentrykind.h"

#include "iodd/datatypekind.h"
#include "iodd/variable.h"
#include "menus/rawnumber.h"
#include "variables/variablewrapper.h"

#include <utility>

namespace {

using Reference = MenuEntryShape::Reference;
using Access = MenuEntryShape::Access;
using Datatype = MenuEntryShape::Datatype;
using Kind = MenuEntryKind;

enum class Singles
{
    None,
    One,
    Several,
};

enum class Range
{
    Without,
    // Values beside the single values.
    With,
    // Nothing that is not a single value.
    CoveredBySingleValues,
};

// A column of a row: the set of the values it matches, one bit per value.
using Set = unsigned;

template<typename Value>
constexpr Set set(Value value)
{
    return 1u << unsigned(value);
}

template<typename Value, typename... More>
constexpr Set set(Value value, More... more)
{
    return set(value) | set(more...);
}

constexpr Set any = ~0u;
constexpr Set variable = set(Reference::Variable);
constexpr Set recordItem = set(Reference::RecordItem);
constexpr Set ro = set(Access::ReadOnly);
constexpr Set rw = set(Access::ReadWrite);
constexpr Set boolean = set(Datatype::Boolean);
constexpr Set integer = set(Datatype::Integer);
constexpr Set number = set(Datatype::Integer, Datatype::Float32);
constexpr Set text = set(Datatype::String, Datatype::OctetString, Datatype::Time);
constexpr Set array = set(Datatype::Array);
constexpr Set none = set(Singles::None);
constexpr Set one = set(Singles::One);
constexpr Set several = set(Singles::Several);
constexpr Set withRange = set(Range::With, Range::CoveredBySingleValues);
constexpr Set beyondSingles = set(Range::With);
constexpr Set without = set(Range::Without);

struct Row
{
    Set reference;
    Set access;
    Set datatype;
    Set singles;
    Set range;
    Kind kind;
};

// The first row that matches a shape gives its kind; a shape that no row matches (a writable
// array shown whole, a datatype of no known kind) gets an undefined entry. Variables and record
// items differ where a row names one of them.
// clang-format off
constexpr Row rows[] = {
    // reference  access  datatype  single values  value range    kind
    {any,         ro,     any,      any,           withRange,     Kind::SingleDisplay},
    {variable,    ro,     integer,  several,       any,           Kind::SingleDisplay},
    {variable,    ro,     any,      several,       any,           Kind::RecordDisplay},
    {variable,    ro,     array,    any,           any,           Kind::ArrayDisplay},
    {recordItem,  ro,     any,      one | several, any,           Kind::RecordDisplay},
    {any,         ro,     any,      any,           any,           Kind::SingleDisplay},
    // Single values that name only some of the values a number may take: a lone single value
    // without a range names one special value among all the datatype holds.
    {any,         rw,     number,   one | several, beyondSingles, Kind::SelectionOrNumber},
    {any,         rw,     number,   one,           without,       Kind::SelectionOrNumber},
    {variable,    rw,     any,      several,       any,           Kind::VariableSelection},
    {recordItem,  rw,     any,      several,       any,           Kind::RecordSelection},
    {any,         rw,     any,      any,           withRange,     Kind::Slider},
    // An octet string is entered as its octets in hexadecimal, a point or span of time as its
    // text.
    {any,         rw,     text,     any,           any,           Kind::TextEdit},
    {any,         rw,     boolean,  any,           any,           Kind::Bool},
    // A writable number without single values or value range still takes any value its
    // datatype holds.
    {any,         rw,     number,   none,          any,           Kind::NumberEdit},
};
// clang-format on

Datatype datatypeOf(quint32 code)
{
    switch (code) {
    case BooleanCode:
        return Datatype::Boolean;
    case UIntegerCode:
    case IntegerCode:
        return Datatype::Integer;
    case Float32Code:
        return Datatype::Float32;
    case StringCode:
        return Datatype::String;
    case OctetStringCode:
        return Datatype::OctetString;
    case TimeCode:
    case TimeSpanCode:
        return Datatype::Time;
    default:
        return Datatype::Other;
    }
}

bool isSingleValue(const DatatypeInfo &datatype, const QVariant &value)
{
    for (const SingleValueEntry *single : datatype.singleValues) {
        if (compareRawNumbers(datatypeValueToVariant(single->value), value) == 0) {
            return true;
        }
    }
    return false;
}

Singles singlesOf(int count)
{
    return count >= 2 ? Singles::Several : count == 1 ? Singles::One : Singles::None;
}

// Whether every value of the datatype's value ranges is one of its single values. Only integer
// ranges of a few values can be; a float range can only as a single point.
bool coversRanges(const DatatypeInfo &datatype, quint32 code)
{
    constexpr qint64 mostValuesChecked = 4096;
    for (const ValueRangeEntry *range : datatype.valueRanges) {
        QVariant lower = datatypeValueToVariant(range->lower);
        QVariant upper = datatypeValueToVariant(range->upper);
        if (compareRawNumbers(lower, upper) > 0) {
            std::swap(lower, upper);
        }
        if (code == Float32Code) {
            if (compareRawNumbers(lower, upper) != 0 || !isSingleValue(datatype, lower)) {
                return false;
            }
            continue;
        }
        if (code != UIntegerCode && code != IntegerCode) {
            return false;
        }
        const bool isSigned = code == IntegerCode;
        const qint64 count = isSigned ? upper.toLongLong() - lower.toLongLong()
                                      : qint64(upper.toULongLong() - lower.toULongLong());
        if (count < 0 || count >= mostValuesChecked) {
            return false;
        }
        for (qint64 step = 0; step <= count; ++step) {
            const QVariant value = isSigned ? QVariant(lower.toLongLong() + step)
                                            : QVariant(lower.toULongLong() + quint64(step));
            if (!isSingleValue(datatype, value)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

MenuEntryShape MenuEntryShape::of(Reference reference, const QString &access, quint32 code,
                                  const DatatypeInfo &datatype)
{
    MenuEntryShape shape;
    shape.reference = reference;
    // A write-only value gets the input its datatype would get when readable; only an entry's
    // explicit write sends it, and nothing ever reads it.
    shape.access = access == QLatin1String("ro") ? Access::ReadOnly
                   : access == QLatin1String("rw") || access == QLatin1String("wo")
                       ? Access::ReadWrite
                       : Access::Other;
    shape.datatype = datatype.kind == DatatypeKind::Array ? Datatype::Array : datatypeOf(code);
    shape.singleValues = datatype.singleValues.size();
    shape.valueRange = !datatype.valueRanges.isEmpty();
    shape.singleValuesCoverRange = shape.valueRange && coversRanges(datatype, code);
    return shape;
}

MenuEntryKind menuEntryKind(const MenuEntryShape &shape)
{
    const Set singles = set(singlesOf(shape.singleValues));
    const Set range = set(!shape.valueRange              ? Range::Without
                          : shape.singleValuesCoverRange ? Range::CoveredBySingleValues
                                                         : Range::With);
    for (const Row &row : rows) {
        if ((row.reference & set(shape.reference)) && (row.access & set(shape.access)) &&
            (row.datatype & set(shape.datatype)) && (row.singles & singles) &&
            (row.range & range)) {
            return row.kind;
        }
    }
    return Kind::Undefined;
}
