#include "variables/recorditemwrapper.h"

#include "iodd/datatypeelements.h"
#include "variables/logcategory.h"
#include "variables/payloadconverter.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace {

// The single values and value ranges of a numeric datatype: the last range's bounds replace
// the type's limits where they read as numbers.
void readLimits(const NumberT *number, quint32 type, double *low, double *high,
                QHash<QString, QString> *singleValues)
{
    if (!number) {
        return;
    }
    if (number->valueRange.isPresent()) {
        const ValueRangeT *range = number->valueRange.last();
        bool ok = false;
        if (type == RecordItemWrapper::Float32) {
            const double lower = range->lowerValue.value.toDouble(&ok);
            if (ok) {
                *low = lower;
            }
            const double upper = range->upperValue.value.toDouble(&ok);
            if (ok) {
                *high = upper;
            }
        } else if (type == RecordItemWrapper::UInteger) {
            const quint64 lower = range->lowerValue.value.toULongLong(&ok);
            if (ok) {
                *low = double(lower);
            }
            const quint64 upper = range->upperValue.value.toULongLong(&ok);
            if (ok) {
                *high = double(upper);
            }
        } else {
            const qint64 lower = range->lowerValue.value.toLongLong(&ok);
            if (ok) {
                *low = double(lower);
            }
            const qint64 upper = range->upperValue.value.toLongLong(&ok);
            if (ok) {
                *high = double(upper);
            }
        }
    }
    for (const SingleValueT *single : number->singleValue.items()) {
        if (!single->value.value.isEmpty()) {
            singleValues->insert(single->value.value, single->name.last()->textId.value);
        }
    }
}

} // namespace

RecordItemWrapper::RecordItemWrapper(const RecordItemT *item, QObject *parent)
    : QObject(parent)
    , m_nameTextId(item->name.last()->textId.value)
    , m_subindex(item->subindex.value.toUInt())
    , m_bitOffset(item->bitOffset.value.toUInt())
{
    const SimpleDatatypeT *datatype = item->simpleDatatype.last();
    if (!readType(datatype)) {
        qCCritical(lcVariables) << Q_FUNC_INFO << "Unsupported type" << datatype->xsiType.value;
    }
    logCreated();
}

RecordItemWrapper::RecordItemWrapper(const SimpleDatatypeT *datatype, const QString &nameTextId,
                                     quint32 subindex, quint32 bitOffset, QObject *parent)
    : QObject(parent)
    , m_nameTextId(nameTextId)
    , m_subindex(subindex)
    , m_bitOffset(bitOffset)
{
    if (!readType(datatype)) {
        qCCritical(lcVariables) << Q_FUNC_INFO << "Unsupported type" << datatype->xsiType.value;
    }
    logCreated();
}

bool RecordItemWrapper::readType(const SimpleDatatypeT *datatype)
{
    switch (datatype->kind) {
    case DatatypeKind::UInteger:
        m_type = UInteger;
        m_bitLength = datatype->uintegerT ? datatype->uintegerT->bitLength.value.toUInt() : 0;
        m_low = 0.0;
        m_high = std::ldexp(1.0, int(qMin<quint32>(m_bitLength, 64))) - 1.0;
        readLimits(datatype->uintegerT.get(), m_type, &m_low, &m_high, &m_singleValues);
        break;
    case DatatypeKind::Integer: {
        m_type = Integer;
        m_bitLength = datatype->integerT ? datatype->integerT->bitLength.value.toUInt() : 0;
        const int magnitude = int(qBound<quint32>(1, m_bitLength, 64)) - 1;
        m_low = -std::ldexp(1.0, magnitude);
        m_high = std::ldexp(1.0, magnitude) - 1.0;
        readLimits(datatype->integerT.get(), m_type, &m_low, &m_high, &m_singleValues);
        break;
    }
    case DatatypeKind::Boolean:
        m_type = Boolean;
        m_bitLength = 1;
        break;
    case DatatypeKind::Float32:
        m_type = Float32;
        m_bitLength = 32;
        m_low = -double(std::numeric_limits<float>::max());
        m_high = double(std::numeric_limits<float>::max());
        readLimits(datatype->float32T.get(), m_type, &m_low, &m_high, &m_singleValues);
        break;
    default:
        return false;
    }
    return true;
}

void RecordItemWrapper::logCreated() const
{
    qCInfo(lcVariables) << "Process data record" << m_nameTextId << "subindex" << m_subindex
                        << "type" << m_type << "bit offset" << m_bitOffset << "bit len"
                        << m_bitLength << "low" << m_low << "high" << m_high;
}

QVariant RecordItemWrapper::convertIncomingData(const QByteArray &frame) const
{
    const bool trace = lcVariables().isDebugEnabled();
    if (trace) {
        qCDebug(lcVariables) << Q_FUNC_INFO << frame.toHex(' ') << m_type
                             << "offset:" << m_bitOffset << "len:" << m_bitLength;
    }
    // 32-bit values unless the item is longer, so that no bits of the field are dropped.
    QVariant value;
    switch (m_type) {
    case Boolean:
        value = PayloadConverter::fromPayload<bool>(frame, m_bitOffset, m_bitLength);
        break;
    case UInteger:
        if (m_bitLength > 32) {
            value =
                qulonglong(PayloadConverter::fromPayload<quint64>(frame, m_bitOffset, m_bitLength));
        } else {
            value = PayloadConverter::fromPayload<quint32>(frame, m_bitOffset, m_bitLength);
        }
        break;
    case Integer:
        if (m_bitLength > 32) {
            value =
                qlonglong(PayloadConverter::fromPayload<qint64>(frame, m_bitOffset, m_bitLength));
        } else {
            value = PayloadConverter::fromPayload<qint32>(frame, m_bitOffset, m_bitLength);
        }
        break;
    case Float32:
        // IEEE 754 single precision, big-endian.
        value = double(PayloadConverter::float32FromBits(
            PayloadConverter::fromPayload<quint32>(frame, m_bitOffset, 32)));
        break;
    default:
        // Once per item: frames arrive every few milliseconds.
        if (!m_reportedUnsupported) {
            qCCritical(lcVariables) << Q_FUNC_INFO << m_type << "not implemented";
            m_reportedUnsupported = true;
        }
        return QVariant();
    }
    if (trace) {
        qCDebug(lcVariables) << "new value:" << m_type << value;
    }
    return value;
}

void RecordItemWrapper::setData(const QByteArray &frame, qint64 interval)
{
    if (lcVariables().isDebugEnabled()) {
        qCDebug(lcVariables) << Q_FUNC_INFO << frame.toHex(' ') << "dur:" << interval;
    }
    m_value = convertIncomingData(frame);
    m_interval = interval;
    emit valueChanged();
}

void RecordItemWrapper::setValue(const QVariant &value)
{
    switch (m_type) {
    case Boolean:
        m_value = value.toBool();
        break;
    case UInteger:
        m_value = m_bitLength > 32 ? QVariant(value.toULongLong()) : QVariant(value.toUInt());
        break;
    case Integer:
        m_value = m_bitLength > 32 ? QVariant(value.toLongLong()) : QVariant(value.toInt());
        break;
    case Float32:
        m_value = value.toDouble();
        break;
    default:
        m_value = value;
        break;
    }
}

void RecordItemWrapper::convertOutgoingData(QByteArray &frame) const
{
    switch (m_type) {
    case Boolean:
        PayloadConverter::toPayload<bool>(m_value.toBool(), frame, m_bitOffset, m_bitLength);
        break;
    case UInteger:
        if (m_bitLength > 32) {
            PayloadConverter::toPayload<quint64>(m_value.toULongLong(), frame, m_bitOffset,
                                                 m_bitLength);
        } else {
            PayloadConverter::toPayload<quint32>(m_value.toUInt(), frame, m_bitOffset, m_bitLength);
        }
        break;
    case Integer:
        if (m_bitLength > 32) {
            PayloadConverter::toPayload<qint64>(m_value.toLongLong(), frame, m_bitOffset,
                                                m_bitLength);
        } else {
            PayloadConverter::toPayload<qint32>(m_value.toInt(), frame, m_bitOffset, m_bitLength);
        }
        break;
    case Float32:
        PayloadConverter::toPayload<quint32>(PayloadConverter::float32Bits(m_value.toFloat()),
                                             frame, m_bitOffset, 32);
        break;
    default:
        break;
    }
}

QString RecordItemWrapper::getSingleValueText() const
{
    if (m_type != UInteger && m_type != Integer) {
        return QString();
    }
    return m_singleValues.value(m_value.toString());
}

bool RecordItemWrapper::isOutOfRange() const
{
    bool ok = false;
    double number = 0.0;
    switch (m_type) {
    case UInteger:
        number = double(m_value.toULongLong(&ok));
        break;
    case Integer:
        number = double(m_value.toLongLong(&ok));
        break;
    case Float32:
        number = m_value.toDouble(&ok);
        if (ok && std::isnan(number)) {
            return true;
        }
        break;
    default:
        return false;
    }
    return ok && (number < m_low || number > m_high);
}
