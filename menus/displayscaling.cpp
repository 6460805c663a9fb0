#include "menus/displayscaling.h"

#include <QStringList>

#include <cmath>

namespace DisplayScaling {

float gradientFromText(const QString &text)
{
    bool ok = false;
    const float gradient = text.trimmed().toFloat(&ok);
    if (!ok || gradient == 0.0f || !std::isfinite(gradient)) {
        return 1.0f;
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
    const int value = parts.last().toInt(&ok, 10);
    if (ok) {
        *digits = value;
    }
    return ok;
}

int digitsFromGradient(float gradient)
{
    const float magnitude = std::fabs(gradient);
    if (!std::isfinite(magnitude) || magnitude == 0.0f || magnitude >= 1.0f) {
        return 0;
    }
    return int(std::ceil(-std::log10(magnitude)));
}

int digits(const QString &displayFormat, float gradient)
{
    int fromFormat = 0;
    return digitsFromFormat(displayFormat, &fromFormat) ? fromFormat : digitsFromGradient(gradient);
}

} // namespace DisplayScaling
