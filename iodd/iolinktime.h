#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The IO-Link encodings of points in time and spans of time, both 8 octets, and the one text
// form in which they are shown and entered: the XML Schema form IODDs write their defaults in.
//
// TimeT: the seconds since 1900-01-01 00:00:00 UTC as an unsigned 32-bit number, followed by
// the fraction of a second in units of 2^−32 s (32 bits); as one unsigned 64-bit number,
// seconds × 2^32 + fraction. Text: "2021-02-01T12:13:14.567Z", always UTC (the "Z" may be left
// out when entered), 1900-01-01T00:00:00Z … 2036-02-07T06:28:15.9999999998Z.
//
// TimeSpanT: a signed 64-bit number of units of 2^−32 s. Text: an XML Schema duration of days,
// hours, minutes and seconds ("-PT2H9M25.001S", "P1DT30M", "PT0S"); shown with hours, minutes
// and seconds.
//
// Fractions are shown with up to ten decimal places, enough to tell every unit apart, so that a
// value shown and entered again is the value it was; an entered fraction is rounded to the
// nearest unit.
namespace IOLinkTime {

QString timeText(quint64 encoded);
// Nothing for a text that is no point in time of the form above or lies outside its range.
std::optional<quint64> parseTime(const QString &text);

QString timeSpanText(qint64 encoded);
// Nothing for a text that is no duration of the form above or is too long for 64 bits.
std::optional<qint64> parseTimeSpan(const QString &text);

} // namespace IOLinkTime
