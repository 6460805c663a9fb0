#pragma once

#include <QVariant>
#include <QtGlobal>

struct ValueRangeEntry;
class VariableWrapper;

// -1, 0 or 1 as a is below, equal to or above b. Integers compare exactly in 64 bits, a
// negative signed value below every unsigned one; floats by value, with every NaN equal to
// every other and above all numbers.
int compareRawNumbers(const QVariant &a, const QVariant &b);

// The numbers an input takes for a subindex of a variable, as the device holds them (not
// scaled): those of the datatype, narrowed to a value range of the IODD where one is given. A
// range wider than the datatype is cut to it, and one written the wrong way round is turned.
// Integers are held exactly (qlonglong or qulonglong as the datatype is signed), Float32 as
// double.
class RawNumberLimits
{
public:
    RawNumberLimits() = default;
    // Empty for a datatype that is no number.
    RawNumberLimits(const VariableWrapper *variable, quint32 subindex,
                    const ValueRangeEntry *range = nullptr);

    bool isEmpty() const { return !m_lower.isValid(); }
    bool isInteger() const { return m_integer; }
    QVariant lower() const { return m_lower; }
    QVariant upper() const { return m_upper; }
    bool contains(const QVariant &raw) const;

    // The raw value of a number entered scaled by scale: an integer of an integer datatype
    // exactly when scale is 1 (as a number or decimal text, also beyond 2^53), otherwise the
    // number divided by scale, rounded to the nearest integer for integer datatypes. Invalid
    // for what is no finite number, or no integer of 64 bits.
    QVariant rawOf(const QVariant &entered, double scale) const;
    // Like rawOf, with an integer beyond the limits (also beyond 64 bits) taken as the limit it
    // passes; floats are not cut. Invalid for what is no number, and for NaN.
    QVariant nearestRawOf(const QVariant &entered, double scale) const;

private:
    QVariant m_lower;
    QVariant m_upper;
    bool m_integer = false;
};
