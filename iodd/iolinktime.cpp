#include "iodd/iolinktime.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

namespace {

constexpr quint64 unitsPerSecond = quint64(1) << 32;
constexpr int fractionDigits = 10;

qint64 epochDay()
{
    return QDate(1900, 1, 1).toJulianDay();
}

// The nearest number of units to the decimal fraction digits (at most ten of them); may be
// a whole second.
quint64 fractionUnits(const QString &digits)
{
    if (digits.isEmpty()) {
        return 0;
    }
    unsigned __int128 scale = 1;
    for (int i = 0; i < digits.size(); ++i) {
        scale *= 10;
    }
    const unsigned __int128 number = digits.toULongLong();
    return quint64((number * unitsPerSecond + scale / 2) / scale);
}

// "" for no fraction, else "." and the fewest decimal places (at most ten) that read back as
// the same units: 0.001 s is shown as such, not as the 0.0009999999 it is nearest to.
QString fractionText(quint64 units)
{
    if (units == 0) {
        return QString();
    }
    quint64 scale = 1;
    for (int places = 1; places <= fractionDigits; ++places) {
        scale *= 10;
        const quint64 decimal = quint64(
            (static_cast<unsigned __int128>(units) * scale + unitsPerSecond / 2) / unitsPerSecond);
        const QString digits = QString::number(decimal).rightJustified(places, QLatin1Char('0'));
        if (decimal < scale && fractionUnits(digits) == units) {
            return QLatin1Char('.') + digits;
        }
    }
    // Ten places always read back (a place is less than half a unit); not reached.
    return QString();
}

} // namespace

namespace IOLinkTime {

QString timeText(quint64 encoded)
{
    const quint64 seconds = encoded >> 32;
    const QDate date = QDate::fromJulianDay(epochDay() + qint64(seconds / 86400));
    const quint64 ofDay = seconds % 86400;
    return QStringLiteral("%1T%2:%3:%4%5Z")
        .arg(date.toString(Qt::ISODate))
        .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(ofDay % 60, 2, 10, QLatin1Char('0'))
        .arg(fractionText(encoded & 0xffffffffu));
}

std::optional<quint64> parseTime(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,10}))?Z?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    const int hours = match.captured(4).toInt();
    const int minutes = match.captured(5).toInt();
    const int seconds = match.captured(6).toInt();
    if (!date.isValid() || hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    const qint64 whole =
        (date.toJulianDay() - epochDay()) * 86400 + hours * 3600 + minutes * 60 + seconds;
    const unsigned __int128 encoded =
        static_cast<unsigned __int128>(whole < 0 ? 0 : whole) * unitsPerSecond +
        fractionUnits(match.captured(7));
    if (whole < 0 || encoded > std::numeric_limits<quint64>::max()) {
        return std::nullopt;
    }
    return quint64(encoded);
}

QString timeSpanText(qint64 encoded)
{
    // The magnitude of the lowest number does not fit a qint64.
    const quint64 magnitude = encoded < 0 ? quint64(0) - quint64(encoded) : quint64(encoded);
    const quint64 seconds = magnitude >> 32;
    QString text = encoded < 0 ? QStringLiteral("-PT") : QStringLiteral("PT");
    if (seconds >= 3600) {
        text += QString::number(seconds / 3600) + QLatin1Char('H');
    }
    if (seconds / 60 % 60 != 0) {
        text += QString::number(seconds / 60 % 60) + QLatin1Char('M');
    }
    const QString fraction = fractionText(magnitude & 0xffffffffu);
    if (seconds % 60 != 0 || !fraction.isEmpty() || seconds == 0) {
        text += QString::number(seconds % 60) + fraction + QLatin1Char('S');
    }
    return text;
}

std::optional<qint64> parseTimeSpan(const QString &text)
{
    // Each number is at most 12 digits: more cannot fit 64 bits of units anyway.
    static const QRegularExpression form(
        QStringLiteral("^(-)?P(?:(\\d{1,12})D)?(?:T(?:(\\d{1,12})H)?(?:(\\d{1,12})M)?"
                       "(?:(\\d{1,12})(?:\\.(\\d{1,10}))?S)?)?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = form.match(trimmed);
    // "P" and "PT" alone name no duration.
    if (!match.hasMatch() || trimmed.endsWith(QLatin1Char('P')) ||
        trimmed.endsWith(QLatin1Char('T'))) {
        return std::nullopt;
    }
    const unsigned __int128 seconds =
        static_cast<unsigned __int128>(match.captured(2).toULongLong()) * 86400 +
        static_cast<unsigned __int128>(match.captured(3).toULongLong()) * 3600 +
        static_cast<unsigned __int128>(match.captured(4).toULongLong()) * 60 +
        match.captured(5).toULongLong();
    const unsigned __int128 magnitude = seconds * unitsPerSecond + fractionUnits(match.captured(6));
    const bool negative = !match.captured(1).isEmpty();
    const unsigned __int128 limit =
        quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) {
        return std::nullopt;
    }
    return negative ? qint64(quint64(0) - quint64(magnitude)) : qint64(magnitude);
}

} // namespace IOLinkTime
