#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// The text of process data recordings, the same in a file that streams them and in the export
// of the chart window: every cell followed by "; " (the last one of a row too), one row per
// line ending in "\n", numbers with a decimal point and no group separators in every language,
// so that the file reads the same wherever it is opened.
namespace RecordingFormat {

// The header cells before and after the value columns.
inline const QString timeHeader = QStringLiteral("Time");
inline const QString elapsedHeader = QStringLiteral("Time[ms]");
inline const QString eventHeader = QStringLiteral("Event");

// Local date and time with milliseconds and the offset from UTC, as ISO 8601 writes it:
// "2027-01-03T09:00:20.125+01:00".
QString timestamp(const QDateTime &time);

// A column's header: the value's name and, where it has one, its unit in brackets (once: a
// name that ends with them is left as it is).
QString columnHeader(const QString &name, const QString &unit);

// The exact text of a decoded value of a record item of the given type (RecordItemWrapper's
// codes) shown with gradient: integers as integers, scaled integers with the decimals of the
// gradient, Float32 values with the fewest digits that read back as the same float, Booleans
// as 1 and 0, strings as text, octet strings as hexadecimal octets. Empty for no value.
QString valueCell(const QVariant &raw, quint32 type, double gradient);

// A cell's text, in double quotes (a quote inside doubled) when it holds the separator, a
// quote, a line end or blanks at its ends; otherwise unchanged.
QString quoted(const QString &text);

// Cells, each followed by the separator: the value part of a row.
QString cells(const QStringList &cells);
// A whole line of cells.
QString line(const QStringList &cells);
// A row: its time, the ms since the recording's start, then the value cells (as cells() wrote
// them).
QString row(const QDateTime &time, qint64 elapsedMs, const QString &valueCells);

} // namespace RecordingFormat
