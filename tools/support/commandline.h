#pragma once

#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <cstddef>

// What the commands of parvella-iodd and parvella-device share: exit codes, output, argument
// helpers and the command table's runner.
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

// A value of the model as JSON: Booleans, numbers and strings as they are (integers exactly,
// also beyond 2^53), octets in hexadecimal, a number that is not finite as "NaN", "Infinity"
// or "-Infinity", and null for no value.
QJsonValue valueJson(const QVariant &value);
// An integer that printJson writes exactly (a JSON number held as a double would round one
// beyond 2^53).
QJsonValue integerJson(qint64 value);
QJsonValue integerJson(quint64 value);
// A translated name: null where the text id has no text (the translation reads "failed").
QJsonValue nameJson(const QString &translated);

// Whether internal log lines reach standard error (--verbose).
bool isVerbose();
void setVerbose(bool verbose);

void printJson(const QJsonDocument &document, QJsonDocument::JsonFormat format);
void printLine(const QString &text);
void printError(const QString &text);

// Takes "--name VALUE" (or "--name=VALUE") out of args; returns fallback when it is absent.
// A flag given without its value is a usage error.
QString takeOption(QStringList &args, const QString &name, const QString &fallback,
                   Failure *failure);
// Takes "--lang LANGUAGE" out of args: "en" (the default), "de" or "fr"; any other is a usage
// error.
QString takeLanguage(QStringList &args, Failure *failure);
// Takes every occurrence of "--name VALUE" out of args.
QStringList takeRepeatedOption(QStringList &args, const QString &name, Failure *failure);

// A command of a tool: the name that selects it, the synopsis and help its usage shows, and
// what runs it: run takes the arguments after the name and returns the process exit code, or
// fills failure and returns its code.
struct Command
{
    const char *name;
    const char *synopsis;
    const char *help;
    int (*run)(QStringList args, Failure *failure);
};

// A command-line tool made of commands: its name, the paragraph that describes it and the one
// that ends its usage (the exit codes), and its commands in the order the usage lists them.
struct Tool
{
    const char *name;
    const char *about;
    const char *exitCodes;
    const Command *commands;
    size_t commandCount;
};

// Runs the tool on its arguments (without the program name) and returns the exit code. No
// arguments, or "--help", "-h" or "help" first, print the usage, "--version" or "-v" first
// the version; "--verbose" anywhere lets the program's own log lines through;
// "COMMAND ... --help" prints that command's help; otherwise the command named first runs,
// and its failure is printed as "TOOL COMMAND: reason". An unknown command is a usage error.
int runTool(const Tool &tool, QStringList args);

// While it exists, the program's own log lines (the loader's progress, the warnings about an
// IODD's faults) stay off standard error, which is for the command's own messages; with
// --verbose they all show. Fatal messages always do.
class QuietLog
{
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog &) = delete;
    QuietLog &operator=(const QuietLog &) = delete;

private:
    QtMessageHandler m_previous;
};

} // namespace CommandLine

using CommandLine::QuietLog;
