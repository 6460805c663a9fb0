#include "variables/displayscaling.h"

#include <QStringList>

#include <cmath>

namespace DisplayScaling {

Gradient readGradient(const QString &text)
{
    Gradient gradient;
    if (text.isEmpty()) {
        return gradient;
    }
    gradient.forProcessData = text.toDouble();
    bool ok = false;
    const double scale = text.trimmed().toDouble(&ok);
    // What a float cannot hold counts as unreadable too.
    if (ok && std::isfinite(scale) && std::isfinite(float(scale)) && float(scale) != 0.0f) {
        gradient.forMenus = scale;
    }
    return gradient;
}

bool digitsFromFormat(const QString &displayFormat, int *digits)
{
    const QStringList parts = displayFormat.split(QLatin1Char('.'));
    if (parts.size() != 2 || parts.first().compare(QLatin1String("dec"), Qt::CaseInsensitive)) {
        return false;
    }
    bool ok = false;
    // Read wide, so that a number beyond int is capped rather than refused.
    const qlonglong value = parts.last().toLongLong(&ok, 10);
    if (ok) {
        *digits = int(qBound<qlonglong>(0, value, MaxDigits));
    }
    return ok;
}

namespace {

template<typename Number>
int digitsIn(Number gradient)
{
    const Number magnitude = std::fabs(gradient);
    if (!std::isfinite(magnitude) || magnitude == Number(0) || magnitude >= Number(1)) {
        return 0;
    }
    return qMin(MaxDigits, int(std::ceil(-std::log10(magnitude))));
}

} // namespace

int digitsFromGradient(float gradient)
{
    return digitsIn(gradient);
}

int digitsFromGradient(double gradient)
{
    return digitsIn(gradient);
}

int digits(const QString &displayFormat, float gradient)
{
    int fromFormat = 0;
    return digitsFromFormat(displayFormat, &fromFormat) ? fromFormat : digitsFromGradient(gradient);
}

} // namespace DisplayScaling

bool isScaledNumber(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
