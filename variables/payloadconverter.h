#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

// Maps bit fields of device payloads (ISDU data and process data frames) to integers and back.
//
// Bit offset 0 is the least significant bit of the payload's last octet; offsets grow towards
// the start of the payload, and a field of several octets is big-endian. A field that does not
// lie in the payload is logged and read as the type's largest value (the error value); writing
// such a field leaves the payload unchanged.
//
// Instances exist for the value types that callers pick from IODD datatypes: fromPayload for
// quint8, bool, qint32, quint32, qint64 and quint64; toPayload for these and qint8, qint16 and
// quint16. Nothing is allocated unless the debugEnabled setting is on or a field is refused.
class PayloadConverter
{
public:
    PayloadConverter() = delete;

    // Reads the field; signed types are sign-extended from the field's top bit.
    template<typename T>
    static T fromPayload(const QByteArray &payload, quint32 bitOffset, quint32 bitLength);

    // ORs the value, cut to its low bitLength bits, into the field: bits outside the field are
    // never touched and bits already set stay set, so callers start from zero octets.
    template<typename T>
    static void toPayload(T value, QByteArray &payload, quint32 bitOffset, quint32 bitLength);

    // A Float32 travels as its IEEE 754 single-precision bit pattern in a 32-bit field.
    static quint32 float32Bits(float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    static float float32FromBits(quint32 bits)
    {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};
