#include "variables/bitfieldcodec.h"

#include "iodd/datatypekind.h"
#include "variables/logcategory.h"
#include "variables/payloadconverter.h"

#include <QDebug>
#include <QString>

#include <cfloat>
#include <limits>

namespace {

// The octets of a string field: the field ends bitOffset / 8 octets before the end of the
// payload; a payload too short for the whole field gives what it has.
QByteArray fieldOctets(const QByteArray &data, quint32 bitOffset, quint32 byteLength)
{
    const qint64 end = qint64(data.size()) - bitOffset / 8;
    if (end <= 0) {
        return QByteArray();
    }
    const qint64 start = qMax<qint64>(0, end - byteLength);
    return data.mid(int(start), int(end - start));
}

QByteArray upToZero(const QByteArray &octets)
{
    const int zero = octets.indexOf('\0');
    return zero < 0 ? octets : octets.left(zero);
}

// The value is cut to the integer's width first, then to the field by the converter.
template<typename Unsigned, typename Signed>
void writeInteger(bool isSigned, const QVariant &value, QByteArray &payload, quint32 bitOffset,
                  quint32 bitLength)
{
    if (isSigned) {
        PayloadConverter::toPayload<Signed>(Signed(value.toLongLong()), payload, bitOffset,
                                            bitLength);
    } else {
        PayloadConverter::toPayload<Unsigned>(Unsigned(value.toULongLong()), payload, bitOffset,
                                              bitLength);
    }
}

void writeOctets(const QByteArray &value, QByteArray &payload, quint32 bitOffset,
                 quint32 byteLength)
{
    const QByteArray octets = value.leftJustified(int(byteLength), '\0', true);
    const qint64 first = qint64(payload.size()) - bitOffset / 8 - octets.size();
    if (first < 0) {
        qCWarning(lcVariables) << "** CONVERSION: payload too small" << payload.size() << "<"
                               << qint64(bitOffset / 8) + octets.size();
        return;
    }
    for (int k = 0; k < octets.size(); ++k) {
        payload[int(first) + k] = char(payload.at(int(first) + k) | octets.at(k));
    }
}

} // namespace

IntegerRange integerRange(quint32 bitLength, bool isSigned)
{
    IntegerRange range;
    if (isSigned) {
        const quint32 magnitude = qBound<quint32>(1, bitLength, 64) - 1;
        range.lowest =
            magnitude == 63 ? std::numeric_limits<qint64>::min() : -(qint64(1) << magnitude);
        range.highest = (quint64(1) << magnitude) - 1;
    } else {
        const quint32 bits = qMin<quint32>(bitLength, 64);
        range.highest = bits == 64 ? ~quint64(0) : (quint64(1) << bits) - 1;
    }
    return range;
}

bool datatypeLimits(quint32 code, quint32 bitLength, double *low, double *high)
{
    switch (code) {
    case UIntegerCode:
    case IntegerCode: {
        const IntegerRange range = integerRange(bitLength, code == IntegerCode);
        *low = double(range.lowest);
        *high = double(range.highest);
        return true;
    }
    case Float32Code:
        *low = -double(FLT_MAX);
        *high = double(FLT_MAX);
        return true;
    default:
        return false;
    }
}

BitFieldCodec::BitFieldCodec(Holding holding, quint32 code, quint32 bitLength, quint32 byteLength)
    : m_holding(holding)
    , m_reading(Reading::Nothing)
    , m_code(code)
    , m_bitLength(bitLength)
    , m_byteLength(byteLength)
{
    m_reading = reading();
}

BitFieldCodec::Reading BitFieldCodec::reading() const
{
    switch (m_code) {
    case BooleanCode:
        return Reading::Boolean;
    case UIntegerCode:
        return holdsWide() ? Reading::Unsigned64 : Reading::Unsigned32;
    case IntegerCode:
        return holdsWide() ? Reading::Signed64 : Reading::Signed32;
    case TimeCode:
        return Reading::Unsigned64;
    case TimeSpanCode:
        return Reading::Signed64;
    case Float32Code:
        return m_holding == Holding::Parameter ? Reading::Float : Reading::FloatAsDouble;
    case StringCode:
        return Reading::Text;
    case OctetStringCode:
        return Reading::Octets;
    default:
        return Reading::Nothing;
    }
}

bool BitFieldCodec::carriesValues() const
{
    return m_code <= TimeSpanCode;
}

bool BitFieldCodec::holdsWide() const
{
    return m_holding == Holding::Parameter || m_bitLength > 32;
}

int BitFieldCodec::integerWriteWidth() const
{
    if (m_holding == Holding::ProcessData) {
        return m_bitLength > 32 ? 64 : 32;
    }
    if (m_byteLength <= 1) {
        return 8;
    }
    if (m_byteLength == 2) {
        return 16;
    }
    return m_byteLength <= 4 ? 32 : 64;
}

QVariant BitFieldCodec::decode(const QByteArray &payload, quint32 bitOffset) const
{
    QVariant value;
    decode(payload, bitOffset, value);
    return value;
}

void BitFieldCodec::decode(const QByteArray &payload, quint32 bitOffset, QVariant &value) const
{
    // setValue keeps the variant's storage where it can, so that a number decoded frame after
    // frame costs no call into QVariant.
    switch (m_reading) {
    case Reading::Boolean:
        value.setValue(PayloadConverter::fromPayload<bool>(payload, bitOffset, m_bitLength));
        return;
    case Reading::Unsigned32:
        value.setValue(PayloadConverter::fromPayload<quint32>(payload, bitOffset, m_bitLength));
        return;
    case Reading::Unsigned64:
        value.setValue(
            qulonglong(PayloadConverter::fromPayload<quint64>(payload, bitOffset, m_bitLength)));
        return;
    case Reading::Signed32:
        value.setValue(PayloadConverter::fromPayload<qint32>(payload, bitOffset, m_bitLength));
        return;
    case Reading::Signed64:
        value.setValue(
            qlonglong(PayloadConverter::fromPayload<qint64>(payload, bitOffset, m_bitLength)));
        return;
    case Reading::Float:
    case Reading::FloatAsDouble: {
        // IEEE 754 single precision, sent big-endian like every other field.
        const float number = PayloadConverter::float32FromBits(
            PayloadConverter::fromPayload<quint32>(payload, bitOffset, 32));
        if (m_reading == Reading::Float) {
            value.setValue(number);
        } else {
            value.setValue(double(number));
        }
        return;
    }
    case Reading::Text:
        value.setValue(
            QString::fromUtf8(upToZero(fieldOctets(payload, bitOffset, m_bitLength / 8))));
        return;
    case Reading::Octets:
        value.setValue(fieldOctets(payload, bitOffset, m_byteLength));
        return;
    case Reading::Nothing:
        break;
    }
    value = QVariant();
}

bool BitFieldCodec::encode(const QVariant &value, QByteArray &payload, quint32 bitOffset) const
{
    switch (m_code) {
    case BooleanCode:
        PayloadConverter::toPayload<bool>(value.toBool(), payload, bitOffset, m_bitLength);
        return true;
    case UIntegerCode:
    case IntegerCode: {
        const bool isSigned = m_code == IntegerCode;
        switch (integerWriteWidth()) {
        case 8:
            writeInteger<quint8, qint8>(isSigned, value, payload, bitOffset, m_bitLength);
            break;
        case 16:
            writeInteger<quint16, qint16>(isSigned, value, payload, bitOffset, m_bitLength);
            break;
        case 32:
            writeInteger<quint32, qint32>(isSigned, value, payload, bitOffset, m_bitLength);
            break;
        default:
            writeInteger<quint64, qint64>(isSigned, value, payload, bitOffset, m_bitLength);
            break;
        }
        return true;
    }
    case TimeCode:
    case TimeSpanCode:
        writeInteger<quint64, qint64>(m_code == TimeSpanCode, value, payload, bitOffset, 64);
        return true;
    case Float32Code:
        PayloadConverter::toPayload<quint32>(PayloadConverter::float32Bits(value.toFloat()),
                                             payload, bitOffset, 32);
        return true;
    case StringCode:
        writeOctets(value.toString().toUtf8(), payload, bitOffset, m_byteLength);
        return true;
    case OctetStringCode:
        writeOctets(value.toByteArray(), payload, bitOffset, m_byteLength);
        return true;
    default:
        return false;
    }
}

QVariant BitFieldCodec::held(const QVariant &value) const
{
    switch (m_code) {
    case BooleanCode:
        return value.toBool();
    case UIntegerCode:
        return holdsWide() ? QVariant(value.toULongLong()) : QVariant(value.toUInt());
    case IntegerCode:
        return holdsWide() ? QVariant(value.toLongLong()) : QVariant(value.toInt());
    case TimeCode:
        return value.toULongLong();
    case TimeSpanCode:
        return value.toLongLong();
    case Float32Code:
        return m_holding == Holding::Parameter ? QVariant(value.toFloat())
                                               : QVariant(value.toDouble());
    case StringCode: {
        QByteArray octets = value.toString().toUtf8();
        if (m_byteLength != 0) {
            octets.truncate(int(m_byteLength));
        }
        return QString::fromUtf8(upToZero(octets));
    }
    case OctetStringCode:
        return value.toByteArray();
    default:
        return value;
    }
}
