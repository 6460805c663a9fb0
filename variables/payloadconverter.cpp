#include "variables/payloadconverter.h"

#include "variables/logcategory.h"

#include <QDebug>

#include <limits>
#include <type_traits>

namespace {

// The octets a field covers: N in the checks below. A zero-length field covers none.
quint64 octetSpan(quint32 bitOffset, quint32 bitLength)
{
    if (bitLength == 0) {
        return 0;
    }
    return (quint64(bitOffset % 8) + bitLength - 1) / 8 + 1;
}

// Whether the field lies in the payload; logs why not.
bool spanFits(const QByteArray &payload, quint64 span, quint32 bitOffset, bool withPayload)
{
    const quint64 size = quint64(payload.size());
    if (span > size) {
        if (withPayload) {
            qCWarning(lcVariables)
                << "** CONVERSION: payload too small" << size << "<" << span << payload.toHex(' ');
        } else {
            qCWarning(lcVariables) << "** CONVERSION: payload too small" << size << "<" << span;
        }
        return false;
    }
    if (span + bitOffset / 8 > size) {
        qCCritical(lcVariables) << "** CONVERSION INTERNAL ERROR: offset too large" << size << "<"
                                << span << bitOffset / 8;
        return false;
    }
    return true;
}

void noteWideType(int typeBits, quint64 span, quint32 bitLength)
{
    // Only worth a note where a narrower type would have done: fewer than half its octets used.
    if (typeBits >= 32 && span < quint64(typeBits / 16)) {
        qCDebug(lcVariables) << "** CONVERSION: type too large for the bitlength" << typeBits << ">"
                             << bitLength;
    }
}

// Gathers the field, shifted down to bit 0 and cut by mask. Only the last nine octets of the
// span can hold any of the low 64 bits, so longer spans read no further.
quint64 readField(const QByteArray &payload, quint64 span, quint32 bitOffset, quint64 mask)
{
    const auto *octets = reinterpret_cast<const quint8 *>(payload.constData());
    const qint64 last = qint64(payload.size()) - 1 - bitOffset / 8;
    const quint32 shift = bitOffset % 8;
    const quint64 count = qMin<quint64>(span, 9);
    quint64 field = quint64(octets[last]) >> shift;
    for (quint64 k = 1; k < count; ++k) {
        const quint32 position = quint32(8 * k) - shift;
        if (position < 64) {
            field |= quint64(octets[last - qint64(k)]) << position;
        }
    }
    return field & mask;
}

// ORs the (already cut) field into its octets; returns the lowest 64 bits of the shifted field
// pattern for the trace.
quint64 writeField(quint64 field, QByteArray &payload, quint64 span, quint32 bitOffset)
{
    auto *octets = reinterpret_cast<quint8 *>(payload.data());
    const qint64 last = qint64(payload.size()) - 1 - bitOffset / 8;
    const quint32 shift = bitOffset % 8;
    const quint64 count = qMin<quint64>(span, 9);
    octets[last] |= quint8(field << shift);
    for (quint64 k = 1; k < count; ++k) {
        const quint32 position = quint32(8 * k) - shift;
        if (position < 64) {
            octets[last - qint64(k)] |= quint8(field >> position);
        }
    }
    return field << shift;
}

template<typename T>
constexpr int widthOf()
{
    return std::is_same_v<T, bool> ? 8 : int(sizeof(T) * 8);
}

} // namespace

template<typename T>
T PayloadConverter::fromPayloadChecked(const QByteArray &payload, quint32 bitOffset,
                                       quint32 bitLength)
{
    const bool trace = variablesTraced();
    if (trace) {
        qCDebug(lcVariables) << Q_FUNC_INFO << payload.toHex(' ') << bitOffset << bitLength;
    }
    const quint64 span = octetSpan(bitOffset, bitLength);
    if (span == 0) {
        return T(0);
    }
    if (!spanFits(payload, span, bitOffset, true)) {
        return std::numeric_limits<T>::max();
    }
    if (trace) {
        noteWideType(widthOf<T>(), span, bitLength);
    }
    const quint32 kept = qMin<quint32>(bitLength, widthOf<T>());
    const T result = signExtended<T>(readField(payload, span, bitOffset, lowBits(kept)), kept);
    if (trace) {
        qCDebug(lcVariables) << "CONVERSION:" << payload.toHex(' ') << bitOffset << bitLength
                             << "->" << +result;
    }
    return result;
}

template<typename T>
void PayloadConverter::toPayload(T value, QByteArray &payload, quint32 bitOffset, quint32 bitLength)
{
    if constexpr (std::is_same_v<T, bool>) {
        toPayload<quint8>(value ? 1 : 0, payload, bitOffset, bitLength);
    } else {
        const bool trace = lcVariables().isDebugEnabled();
        if (trace) {
            qCDebug(lcVariables) << Q_FUNC_INFO << payload.toHex(' ') << bitOffset << bitLength;
        }
        // Widening a negative value sign-extends it, so the cut keeps its two's complement.
        const quint32 kept = qMin<quint32>(bitLength, widthOf<T>());
        const quint64 field = quint64(value) & lowBits(kept);
        const quint64 span = octetSpan(bitOffset, bitLength);
        if (span == 0 || !spanFits(payload, span, bitOffset, false)) {
            return;
        }
        if (trace) {
            noteWideType(widthOf<T>(), span, bitLength);
        }
        const quint64 pattern = writeField(field, payload, span, bitOffset);
        if (trace) {
            qCDebug(lcVariables) << "CONVERSION:" << +value << bitOffset << bitLength << "->"
                                 << QByteArray::number(pattern, 16) << payload.toHex(' ');
        }
    }
}

template quint8 PayloadConverter::fromPayloadChecked<quint8>(const QByteArray &, quint32, quint32);
template qint32 PayloadConverter::fromPayloadChecked<qint32>(const QByteArray &, quint32, quint32);
template quint32 PayloadConverter::fromPayloadChecked<quint32>(const QByteArray &, quint32,
                                                               quint32);
template qint64 PayloadConverter::fromPayloadChecked<qint64>(const QByteArray &, quint32, quint32);
template quint64 PayloadConverter::fromPayloadChecked<quint64>(const QByteArray &, quint32,
                                                               quint32);

template void PayloadConverter::toPayload<qint8>(qint8, QByteArray &, quint32, quint32);
template void PayloadConverter::toPayload<quint8>(quint8, QByteArray &, quint32, quint32);
template void PayloadConverter::toPayload<bool>(bool, QByteArray &, quint32, quint32);
template void PayloadConverter::toPayload<qint16>(qint16, QByteArray &, quint32, quint32);
template void PayloadConverter::toPayload<quint16>(quint16, QByteArray &, quint32, quint32);
template void PayloadConverter::toPayload<qint32>(qint32, QByteArray &, quint32, quint32);
template void PayloadConverter::toPayload<quint32>(quint32, QByteArray &, quint32, quint32);
template void PayloadConverter::toPayload<qint64>(qint64, QByteArray &, quint32, quint32);
template void PayloadConverter::toPayload<quint64>(quint64, QByteArray &, quint32, quint32);
