#pragma once

#include "variables/logcategory.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <type_traits>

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

    // Reads the field; signed types are sign-extended from the field's top bit. Inline, since
    // process data read every item of every frame through it: a field of at most 64 bits with
    // its shift that lies in the payload is read here, the rest by the checked path.
    template<typename T>
    static T fromPayload(const QByteArray &payload, quint32 bitOffset, quint32 bitLength)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return fromPayload<quint8>(payload, bitOffset, bitLength) != 0;
        } else {
            const quint32 shift = bitOffset % 8;
            const quint64 bits = quint64(shift) + bitLength;
            const qint64 first =
                qint64(payload.size()) - qint64(bitOffset / 8) - qint64((bits + 7) / 8);
            if (Q_LIKELY(bitLength > 0 && bits <= 64 && first >= 0) &&
                Q_LIKELY(!variablesTraced())) {
                const auto *octet = reinterpret_cast<const quint8 *>(payload.constData()) + first;
                const auto *end = reinterpret_cast<const quint8 *>(payload.constData()) +
                                  payload.size() - bitOffset / 8;
                quint64 field = 0;
                while (octet != end) {
                    field = (field << 8) | *octet++;
                }
                constexpr quint32 width = quint32(sizeof(T) * 8);
                const quint32 kept = bitLength < width ? bitLength : width;
                return signExtended<T>((field >> shift) & lowBits(kept), kept);
            }
            return fromPayloadChecked<T>(payload, bitOffset, bitLength);
        }
    }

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

private:
    // fromPayload with every check and trace line, for fields the quick read does not take.
    template<typename T>
    static T fromPayloadChecked(const QByteArray &payload, quint32 bitOffset, quint32 bitLength);

    // A mask of the low bits of a 64-bit word; 64 bits and more give all bits.
    static quint64 lowBits(quint32 count)
    {
        return count >= 64 ? ~quint64(0) : (quint64(1) << count) - 1;
    }

    template<typename T>
    static T signExtended(quint64 field, quint32 bitLength)
    {
        if constexpr (std::is_signed_v<T>) {
            if (bitLength > 0 && bitLength < 64 && (field >> (bitLength - 1)) & 1) {
                field |= ~lowBits(bitLength);
            }
        } else {
            Q_UNUSED(bitLength)
        }
        return T(field);
    }
};
