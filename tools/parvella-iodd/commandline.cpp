#include "commandline.h"

#include <cmath>
#include <cstdio>

namespace CommandLine {

QJsonValue valueJson(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        return double(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isnan(number)) {
            return QStringLiteral("NaN");
        }
        if (std::isinf(number)) {
            return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        }
        return number;
    }
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toHex(' '));
    default:
        return QJsonValue::Null;
    }
}

void printJson(const QJsonDocument &document, QJsonDocument::JsonFormat format)
{
    const QByteArray text = document.toJson(format);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    if (!text.endsWith('\n')) {
        std::fputc('\n', stdout);
    }
}

void printLine(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fputc('\n', stdout);
}

void printError(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
    std::fputc('\n', stderr);
}

QStringList takeRepeatedOption(QStringList &args, const QString &name, Failure *failure)
{
    QStringList values;
    const QString flag = QStringLiteral("--") + name;
    for (int i = 0; i < args.size();) {
        if (args.at(i) == flag) {
            if (i + 1 >= args.size()) {
                *failure = {UsageError, flag + QStringLiteral(" needs a value")};
                args.removeAt(i);
                continue;
            }
            values << args.at(i + 1);
            args.removeAt(i);
            args.removeAt(i);
        } else if (args.at(i).startsWith(flag + '=')) {
            values << args.at(i).mid(flag.size() + 1);
            args.removeAt(i);
        } else {
            ++i;
        }
    }
    return values;
}

QString takeOption(QStringList &args, const QString &name, const QString &fallback,
                   Failure *failure)
{
    const QStringList values = takeRepeatedOption(args, name, failure);
    return values.isEmpty() ? fallback : values.last();
}

} // namespace CommandLine
