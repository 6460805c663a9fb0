#pragma once

#include <QByteArray>
#include <QVariant>
#include <QtGlobal>

// The integers a field of bitLength bits holds: 0 … 2^n − 1 unsigned, −2^(n−1) … 2^(n−1) − 1
// signed, where n is the bit length taken as at most 64 (and, for signed fields, at least 1).
// Both bounds are exact; lowest is 0 for unsigned fields.
struct IntegerRange
{
    qint64 lowest = 0;
    quint64 highest = 0;

    bool contains(quint64 value) const { return value <= highest; }
    bool contains(qint64 value) const
    {
        return value >= lowest && (value < 0 || quint64(value) <= highest);
    }
};
IntegerRange integerRange(quint32 bitLength, bool isSigned);

// The numbers a datatype holds before any value range of the IODD narrows them: the integer
// range of its bit length for UInteger and Integer, ±FLT_MAX for Float32. False, leaving low
// and high untouched, for every other datatype code.
bool datatypeLimits(quint32 code, quint32 bitLength, double *low, double *high);

// One typed value in a payload: a Boolean, UInteger, Integer, Float32, String, OctetString,
// TimeT or TimeSpanT (datatype codes 0 to 7; the two times as the unsigned and signed 64-bit
// numbers they are encoded as) of the given lengths at a bit offset. The one place that turns such
// fields into QVariants and back, so that what the datatype can hold is decided here for
// device parameters and process data alike.
class BitFieldCodec
{
public:
    // How values are held. Parameters hold integers in 64 bits and Float32 as float, and write
    // integers in the narrowest of 8, 16, 32 and 64 bits that covers their octets. Process data
    // hold and write integers in 32 bits unless the field is longer, and Float32 as double.
    enum class Holding
    {
        Parameter,
        ProcessData,
    };

    BitFieldCodec(Holding holding, quint32 code, quint32 bitLength, quint32 byteLength);

    // Whether the datatype code is one of those above; the others have no value of their own.
    bool carriesValues() const;

    // The field's value in payload, held as the datatype holds it; invalid for other codes. A
    // field that does not lie in the payload gives the conversion's error value (numbers) or
    // the octets the payload has (strings).
    QVariant decode(const QByteArray &payload, quint32 bitOffset) const;
    // The same into value, in place where value already holds the type.
    void decode(const QByteArray &payload, quint32 bitOffset, QVariant &value) const;
    // ORs value, converted to the datatype, into its field of a zero-filled payload; false,
    // leaving payload unchanged, for other codes.
    bool encode(const QVariant &value, QByteArray &payload, quint32 bitOffset) const;
    // value converted to how the datatype holds it; a String is cut to its octets and ends at
    // the first zero octet. Other codes give value unchanged.
    QVariant held(const QVariant &value) const;

private:
    // What decode makes of the field, chosen once from the holding, the code and the length:
    // process data decode every item of every frame, so that one switch decides it all.
    enum class Reading : quint8
    {
        Nothing,
        Boolean,
        Unsigned32,
        Unsigned64,
        Signed32,
        Signed64,
        Float,
        FloatAsDouble,
        Text,
        Octets,
    };
    Reading reading() const;

    // The width in bits of the integer that writes the field.
    int integerWriteWidth() const;
    // Integers are held in 64 bits.
    bool holdsWide() const;

    Holding m_holding;
    Reading m_reading;
    quint32 m_code;
    quint32 m_bitLength;
    quint32 m_byteLength;
};
