#pragma once

#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the commands of parvella-iodd share: exit codes, output and argument helpers.
namespace CommandLine {

enum ExitCode
{
    Success = 0,
    UsageError = 1,
    UnreadableInput = 2
};

// A failure of a command: the reason goes to standard error, the code is returned by main.
struct Failure
{
    ExitCode code;
    QString reason;
};

// A value of the model as JSON: Booleans, numbers and strings as they are, octets in
// hexadecimal, a number that is not finite as "NaN", "Infinity" or "-Infinity", and null for
// no value.
QJsonValue valueJson(const QVariant &value);

void printJson(const QJsonDocument &document, QJsonDocument::JsonFormat format);
void printLine(const QString &text);
void printError(const QString &text);

// Takes "--name VALUE" (or "--name=VALUE") out of args; returns fallback when it is absent.
// A flag given without its value is a usage error.
QString takeOption(QStringList &args, const QString &name, const QString &fallback,
                   Failure *failure);
// Takes every occurrence of "--name VALUE" out of args.
QStringList takeRepeatedOption(QStringList &args, const QString &name, Failure *failure);

} // namespace CommandLine
