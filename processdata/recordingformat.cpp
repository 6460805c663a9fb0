#include "processdata/recordingformat.h"

#include "variables/recorditemwrapper.h"

#include <QLocale>

#include <cmath>

namespace RecordingFormat {

namespace {

const QString separator = QStringLiteral("; ");

// The fewest significant digits (at most nine, which any float needs) that read back as f.
QString shortestFloat(float f)
{
    if (std::isnan(f)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(f)) {
        return f < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    }
    QString text;
    for (int digits = 1; digits <= 9; ++digits) {
        text = QString::number(double(f), 'g', digits);
        if (text.toFloat() == f) {
            break;
        }
    }
    return text;
}

// The decimals of the shortest text of a gradient: 0.1 has 1, 0.25 has 2, 2.5e-5 has 6. An
// integer times the gradient has no more, so writing it with these loses nothing.
int decimalsOf(double gradient)
{
    const QString text = QString::number(gradient, 'e', QLocale::FloatingPointShortest);
    const int e = text.indexOf(QLatin1Char('e'));
    const int point = text.indexOf(QLatin1Char('.'));
    const int mantissaDecimals = point < 0 || point > e ? 0 : e - point - 1;
    return qMax(0, mantissaDecimals - text.mid(e + 1).toInt());
}

template<typename Integer>
QString integerCell(Integer raw, double gradient)
{
    if (gradient == 1.0) {
        return QString::number(raw);
    }
    return QString::number(double(raw) * gradient, 'f', decimalsOf(gradient));
}

} // namespace

QString timestamp(const QDateTime &time)
{
    // Qt writes no offset for local time; from an offset it writes it.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString columnHeader(const QString &name, const QString &unit)
{
    const QString bracketed = QStringLiteral("[") + unit + QLatin1Char(']');
    // Some makers name the unit in the value's name already.
    if (unit.isEmpty() || name.endsWith(bracketed)) {
        return name;
    }
    return name + QLatin1Char(' ') + bracketed;
}

QString valueCell(const QVariant &raw, quint32 type, double gradient)
{
    if (!raw.isValid()) {
        return QString();
    }
    switch (type) {
    case RecordItemWrapper::Boolean:
        return raw.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case RecordItemWrapper::UInteger:
        return integerCell(raw.toULongLong(), gradient);
    case RecordItemWrapper::Integer:
        return integerCell(raw.toLongLong(), gradient);
    case RecordItemWrapper::Float32:
        return shortestFloat(float(raw.toDouble() * gradient));
    case RecordItemWrapper::String:
        return quoted(raw.toString());
    case RecordItemWrapper::OctetString:
        return QString::fromLatin1(raw.toByteArray().toHex(' '));
    default:
        return QString();
    }
}

QString quoted(const QString &text)
{
    const bool plain = !text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
                       !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
                       text.trimmed().size() == text.size();
    if (plain) {
        return text;
    }
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString cells(const QStringList &cells)
{
    QString text;
    for (const QString &cell : cells) {
        text += cell;
        text += separator;
    }
    return text;
}

QString line(const QStringList &cellTexts)
{
    return cells(cellTexts) + QLatin1Char('\n');
}

QString row(const QDateTime &time, qint64 elapsedMs, const QString &valueCells)
{
    return timestamp(time) + separator + QString::number(elapsedMs) + separator + valueCells +
           QLatin1Char('\n');
}

} // namespace RecordingFormat
