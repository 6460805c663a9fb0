#include "variables/displayscale.h"

#include <QStringList>

#include <cmath>

namespace DisplayScale {

bool isNumeric(const QVariant &value)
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

std::optional<int> formatDigits(const QString &displayFormat)
{
    const QStringList parts = displayFormat.split('.');
    if (parts.size() != 2 || parts.first().compare("dec", Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    bool ok = false;
    const int digits = parts.last().toInt(&ok);
    return ok ? std::optional<int>(digits) : std::nullopt;
}

int gradientDigits(double gradient)
{
    if (!(gradient > 0.0 && gradient < 1.0)) {
        return 0;
    }
    return int(std::ceil(-std::log10(gradient)));
}

} // namespace DisplayScale
