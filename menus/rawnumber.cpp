#include "menus/rawnumber.h"

#include "iodd/variable.h"
#include "variables/bitfieldcodec.h"
#include "variables/variablewrapper.h"

#include <cfloat>
#include <cmath>

namespace {

bool isFloat(const QVariant &value)
{
    const int type = value.userType();
    return type == QMetaType::Float || type == QMetaType::Double;
}

bool isUnsigned(const QVariant &value)
{
    const int type = value.userType();
    return type == QMetaType::UInt || type == QMetaType::ULongLong || type == QMetaType::UShort ||
           type == QMetaType::UChar || type == QMetaType::ULong;
}

bool isSignedInteger(const QVariant &value)
{
    const int type = value.userType();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short ||
           type == QMetaType::Long || type == QMetaType::SChar;
}

template<typename T>
int order(T x, T y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The integer of 64 bits nearest to a finite number; invalid beyond them.
QVariant integerOf(double number)
{
    const double nearest = std::round(number);
    if (nearest >= -9223372036854775808.0 && nearest < 9223372036854775808.0) {
        return qlonglong(nearest);
    }
    if (nearest >= 0.0 && nearest < 18446744073709551616.0) {
        return qulonglong(nearest);
    }
    return QVariant();
}

// An integer written exactly: as an integer QVariant or as decimal text; invalid otherwise.
QVariant exactInteger(const QVariant &entered)
{
    if (isSignedInteger(entered)) {
        return entered.toLongLong();
    }
    if (isUnsigned(entered)) {
        return entered.toULongLong();
    }
    if (entered.userType() != QMetaType::QString) {
        return QVariant();
    }
    const QString text = entered.toString().trimmed();
    bool ok = false;
    const qlonglong signedValue = text.toLongLong(&ok, 10);
    if (ok) {
        return signedValue;
    }
    const qulonglong unsignedValue = text.toULongLong(&ok, 10);
    return ok ? QVariant(unsignedValue) : QVariant();
}

} // namespace

int compareRawNumbers(const QVariant &a, const QVariant &b)
{
    if (isFloat(a) || isFloat(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        if (std::isnan(x) || std::isnan(y)) {
            return int(std::isnan(x)) - int(std::isnan(y));
        }
        return order(x, y);
    }
    if (isUnsigned(a) != isUnsigned(b)) {
        const QVariant &signedValue = isUnsigned(a) ? b : a;
        if (signedValue.toLongLong() < 0) {
            return isUnsigned(a) ? 1 : -1;
        }
    }
    if (isUnsigned(a) || isUnsigned(b)) {
        return order(a.toULongLong(), b.toULongLong());
    }
    return order(a.toLongLong(), b.toLongLong());
}

RawNumberLimits::RawNumberLimits(const VariableWrapper *variable, quint32 subindex,
                                 const ValueRangeEntry *range)
{
    if (!variable) {
        return;
    }
    const quint32 type = variable->getType(subindex);
    if (type == UIntegerCode || type == IntegerCode) {
        m_integer = true;
        const IntegerRange held =
            integerRange(variable->getBitLength(subindex), type == IntegerCode);
        QVariant low = type == IntegerCode ? QVariant(qlonglong(held.lowest)) : QVariant(0ull);
        QVariant high = type == IntegerCode ? QVariant(qlonglong(held.highest))
                                            : QVariant(qulonglong(held.highest));
        m_lower = low;
        m_upper = high;
        if (range) {
            QVariant first = datatypeValueToVariant(range->lower);
            QVariant second = datatypeValueToVariant(range->upper);
            if (compareRawNumbers(first, second) > 0) {
                std::swap(first, second);
            }
            auto bounded = [&](const QVariant &value) {
                return compareRawNumbers(value, low) < 0    ? low
                       : compareRawNumbers(value, high) > 0 ? high
                                                            : value;
            };
            // Held in the datatype's own signedness.
            m_lower = type == IntegerCode ? QVariant(bounded(first).toLongLong())
                                          : QVariant(bounded(first).toULongLong());
            m_upper = type == IntegerCode ? QVariant(bounded(second).toLongLong())
                                          : QVariant(bounded(second).toULongLong());
        }
        return;
    }
    if (type == Float32Code) {
        double low = -double(FLT_MAX);
        double high = double(FLT_MAX);
        if (range) {
            const double first = double(range->lower.value.float32);
            const double second = double(range->upper.value.float32);
            low = qBound(-double(FLT_MAX), qMin(first, second), double(FLT_MAX));
            high = qBound(-double(FLT_MAX), qMax(first, second), double(FLT_MAX));
        }
        m_lower = low;
        m_upper = high;
    }
}

bool RawNumberLimits::contains(const QVariant &raw) const
{
    return raw.isValid() && !isEmpty() && compareRawNumbers(raw, m_lower) >= 0 &&
           compareRawNumbers(raw, m_upper) <= 0;
}

QVariant RawNumberLimits::rawOf(const QVariant &entered, double scale) const
{
    if (isEmpty()) {
        return QVariant();
    }
    if (m_integer && scale == 1.0) {
        const QVariant exact = exactInteger(entered);
        if (exact.isValid()) {
            return exact;
        }
    }
    bool ok = false;
    const double number = entered.toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        return QVariant();
    }
    const double raw = number / scale;
    if (!std::isfinite(raw)) {
        return QVariant();
    }
    return m_integer ? integerOf(raw) : QVariant(raw);
}

QVariant RawNumberLimits::nearestRawOf(const QVariant &entered, double scale) const
{
    const QVariant raw = rawOf(entered, scale);
    if (!m_integer) {
        return raw;
    }
    if (raw.isValid()) {
        return compareRawNumbers(raw, m_lower) < 0   ? m_lower
               : compareRawNumbers(raw, m_upper) > 0 ? m_upper
                                                     : raw;
    }
    bool ok = false;
    const double number = entered.toDouble(&ok);
    if (!ok || std::isnan(number)) {
        return QVariant();
    }
    return number / scale < 0.0 ? m_lower : m_upper;
}
