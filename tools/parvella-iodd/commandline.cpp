#include "commandline.h"

#include <cstdio>

namespace CommandLine {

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
