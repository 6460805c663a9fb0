#include "menus/displayscaling.h"

#include <QStringList>

#include <cmath>

namespace DisplayScaling {

float gradientFromText(const QString &text)
{
    return float(scaleFromText(text));
}

double scaleFromText(const QString &text)
{
    bool ok = false;
    const double scale = text.trimmed().toDouble(&ok);
    // What a float cannot hold counts as unreadable too.
    if (!ok || !std::isfinite(scale) || !std::isfinite(float(scale)) || float(scale) == 0.0f) {
        return 1.0;
    }
    return scale;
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
