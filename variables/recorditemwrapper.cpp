#include "variables/recorditemwrapper.h"

#include "iodd/datatypeelements.h"
#include "variables/bitfieldcodec.h"
#include "variables/logcategory.h"

#include <QDebug>

#include <cmath>

namespace {

// The single values and value ranges of a numeric datatype: the last range's bounds replace
// the type's limits where they read as numbers; the single values go into the lookup and, in
// document order, into the list. True when the datatype has a value range.
bool readLimits(const NumberT *number, quint32 type, double *low, double *high,
                QHash<QString, QString> *singleValues, QList<QPair<QString, QString>> *list)
{
    if (!number) {
        return false;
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
            const QString textId = single->name.last()->textId.value;
            singleValues->insert(single->value.value, textId);
            list->append({single->value.value, textId});
        }
    }
    return number->valueRange.isPresent();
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
    chooseCodec();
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
    chooseCodec();
    logCreated();
}

bool RecordItemWrapper::readType(const SimpleDatatypeT *datatype)
{
    const NumberT *number = nullptr;
    switch (datatype->kind) {
    case DatatypeKind::UInteger:
        m_type = UInteger;
        m_bitLength = datatype->uintegerT ? datatype->uintegerT->bitLength.value.toUInt() : 0;
        number = datatype->uintegerT.get();
        break;
    case DatatypeKind::Integer:
        m_type = Integer;
        m_bitLength = datatype->integerT ? datatype->integerT->bitLength.value.toUInt() : 0;
        number = datatype->integerT.get();
        break;
    case DatatypeKind::Boolean:
        m_type = Boolean;
        m_bitLength = 1;
        return true;
    case DatatypeKind::Float32:
        m_type = Float32;
        m_bitLength = 32;
        number = datatype->float32T.get();
        break;
    case DatatypeKind::String:
        m_type = String;
        m_bitLength = datatype->stringT ? 8 * datatype->stringT->fixedLength.value.toUInt() : 0;
        return true;
    case DatatypeKind::OctetString:
        m_type = OctetString;
        m_bitLength =
            datatype->octetStringT ? 8 * datatype->octetStringT->fixedLength.value.toUInt() : 0;
        return true;
    default:
        return false;
    }
    datatypeLimits(m_type, m_bitLength, &m_low, &m_high);
    m_hasValueRange =
        readLimits(number, m_type, &m_low, &m_high, &m_singleValues, &m_singleValueList);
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
    if (m_type == Unsupported) {
        // Once per item: frames arrive every few milliseconds.
        if (!m_reportedUnsupported) {
            qCCritical(lcVariables) << Q_FUNC_INFO << m_type << "not implemented";
            m_reportedUnsupported = true;
        }
        return QVariant();
    }
    // Not const, so that it is moved out: this runs for every item of every frame.
    QVariant value = m_codec.decode(frame, m_bitOffset);
    if (trace) {
        qCDebug(lcVariables) << "new value:" << m_type << value;
    }
    return value;
}

void RecordItemWrapper::setDataChecked(const QByteArray &frame, qint64 interval)
{
    if (variablesTraced()) {
        qCDebug(lcVariables) << Q_FUNC_INFO << frame.toHex(' ') << "dur:" << interval;
    }
    m_value = convertIncomingData(frame);
}

void RecordItemWrapper::setValue(const QVariant &value)
{
    m_value = m_codec.held(value);
}

void RecordItemWrapper::setToZero()
{
    switch (m_type) {
    case String:
        m_value = QString();
        break;
    case OctetString:
        m_value = QByteArray(int(getByteLength()), '\0');
        break;
    default:
        setValue(0);
        break;
    }
}

void RecordItemWrapper::convertOutgoingData(QByteArray &frame) const
{
    m_codec.encode(m_value, frame, m_bitOffset);
}

void RecordItemWrapper::chooseCodec()
{
    m_codec = BitFieldCodec(BitFieldCodec::Holding::ProcessData, m_type, m_bitLength,
                            (m_bitLength + 7) / 8);
}

bool RecordItemWrapper::accepts(const QVariant &value) const
{
    switch (m_type) {
    case Boolean:
        return true;
    case String:
        return quint32(value.toString().toUtf8().size()) <= getByteLength();
    case OctetString:
        return quint32(value.toByteArray().size()) <= getByteLength();
    case UInteger:
    case Integer:
    case Float32:
        break;
    default:
        return false;
    }
    bool ok = false;
    const double number = m_type == UInteger  ? double(value.toULongLong(&ok))
                          : m_type == Integer ? double(value.toLongLong(&ok))
                                              : value.toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        return false;
    }
    if (m_singleValues.contains(value.toString())) {
        return true;
    }
    // Without a range the single values are the only valid values; without either, every
    // value of the datatype is.
    return number >= m_low && number <= m_high && (m_hasValueRange || m_singleValues.isEmpty());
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
