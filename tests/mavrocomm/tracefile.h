#pragma once

// Reading a telegram trace as the simulator (--trace) and the library (MAVROCOMM_TRACE) write
// it: "yyyy-MM-dd hh:mm:ss.zzz D XX XX ...  (note)", D being ">" for a request, "<" for a
// confirmation and "!" for an event of the connection.

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

struct TraceLine
{
    QDateTime stamp;
    QChar direction;
    QString bytes; // "03 51 12 01", empty for a line without bytes
    QString note;  // without the parentheses

    // The telegram as both sides must agree on it: direction and bytes.
    QString telegram() const
    {
        return bytes.isEmpty() ? QString(direction) : direction + ' ' + bytes;
    }
};

// Every line of the file; a line that is not in the format comes back without a stamp.
inline QList<TraceLine> readTrace(const QString &path)
{
    static const QRegularExpression format(QStringLiteral(
        "^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) ([<>!])((?: [0-9A-F]{2})*)"
        "(?:  ?\\((.*)\\))?$"));
    QList<TraceLine> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return lines;
    }
    for (const QString &text : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = format.match(text);
        TraceLine line;
        if (match.hasMatch()) {
            line.stamp = QDateTime::fromString(match.captured(1), "yyyy-MM-dd hh:mm:ss.zzz");
            line.direction = match.captured(2).at(0);
            line.bytes = match.captured(3).trimmed();
            line.note = match.captured(4);
        } else {
            line.note = text;
        }
        lines.append(line);
    }
    return lines;
}

// The requests and confirmations in order (a confirmation that never came too), without the
// events of the connection and the requests that did not go out.
inline QList<TraceLine> telegramLines(const QList<TraceLine> &lines)
{
    QList<TraceLine> telegrams;
    for (const TraceLine &line : lines) {
        if (line.direction == '<' || (line.direction == '>' && !line.bytes.isEmpty())) {
            telegrams.append(line);
        }
    }
    return telegrams;
}

inline QStringList telegramsOf(const QList<TraceLine> &lines)
{
    QStringList telegrams;
    for (const TraceLine &line : telegramLines(lines)) {
        telegrams.append(line.telegram());
    }
    return telegrams;
}
