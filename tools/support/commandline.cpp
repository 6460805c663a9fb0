/*
 * Carries what the command line tools share: finding and running a command, taking options from
 * its arguments, and writing text and JSON. runTool handles help, version and --verbose itself,
 * then calls the command with the remaining arguments and a Failure to fill in. The take functions
 * remove what they recognise, so that only the other arguments are left. The verbose flag and the
 * previous message handler are plain variables of this file without a lock, and runTool sets the
 * flag before the command runs.
 */
#include "commandline.h"

#include "base/logging.h"
#include "base/programidentity.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace CommandLine {

namespace {

bool verbose = false;

// A QJsonDocument holds every number as a double. An integer that a double cannot hold
// exactly travels through it as a string between two U+0001 characters, which no IODD text
// carries (XML 1.0 forbids them), and printJson writes its digits in place of the string.
const QChar exactMark(0x0001);
const QRegularExpression exactNumber(QStringLiteral("\"\\\\u0001(-?[0-9]+)\\\\u0001\""));
constexpr double exactLimit = 9007199254740992.0; // 2^53

QtMessageHandler passOn = nullptr;

// Fatal messages pass even without --verbose, since Qt ends the program after one and the reason
// would be lost.
void dropLogLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((verbose || type == QtFatalMsg) && passOn) {
        passOn(type, context, message);
    }
}

} // namespace

QuietLog::QuietLog()
    : m_previous(qInstallMessageHandler(dropLogLines))
{
    // The handler is a free function and cannot reach m_previous, so it gets the pointer through
    // this variable.
    passOn = m_previous;
}

QuietLog::~QuietLog()
{
    qInstallMessageHandler(m_previous);
}

bool isVerbose()
{
    return verbose;
}

void setVerbose(bool on)
{
    verbose = on;
}

// 9007199254740992 still goes out as a double, 9007199254740993 as a marked string. A document
// with such values has to be written by printJson, or the marks stay in the output.
QJsonValue integerJson(qint64 value)
{
    if (value >= -qint64(exactLimit) && value <= qint64(exactLimit)) {
        return double(value);
    }
    return exactMark + QString::number(value) + exactMark;
}

// The unsigned overload keeps values beyond the qint64 range, such as 18446744073709551615, from
// turning negative.
QJsonValue integerJson(quint64 value)
{
    if (value <= quint64(exactLimit)) {
        return double(value);
    }
    return exactMark + QString::number(value) + exactMark;
}

// The text "failed" counts as a missing translation; an empty text remains an empty string.
QJsonValue nameJson(const QString &translated)
{
    return translated == QLatin1String("failed") ? QJsonValue(QJsonValue::Null)
                                                 : QJsonValue(translated);
}

QJsonValue valueJson(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return integerJson(qint64(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        return integerJson(quint64(value.toULongLong()));
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // JSON has no number for NaN or the infinities, so they are printed as strings.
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
        // The bytes 0x0A 0xFF become "0a ff".
        return QString::fromLatin1(value.toByteArray().toHex(' '));
    // Covers an invalid QVariant as well as types without a case above.
    default:
        return QJsonValue::Null;
    }
}

void printJson(const QJsonDocument &document, QJsonDocument::JsonFormat format)
{
    QByteArray text = document.toJson(format);
    // The quick search spares the usual document, which has no marked number, the decoding and the
    // regular expression.
    if (text.contains("\\u0001")) {
        text = QString::fromUtf8(text).replace(exactNumber, QStringLiteral("\\1")).toUtf8();
    }
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    // Indented JSON already ends with a line break, compact JSON does not.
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

// Errors go to standard error so that they do not mix with JSON on standard output.
void printError(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
    std::fputc('\n', stderr);
}

// Accepts "--name value" and "--name=value" anywhere in the list. From "--lang de a.xml" it
// returns "de" and leaves "a.xml". The index moves on only past arguments that stay, since a
// removal brings the next one to the same place.
QStringList takeRepeatedOption(QStringList &args, const QString &name, Failure *failure)
{
    QStringList values;
    const QString flag = QStringLiteral("--") + name;
    for (int i = 0; i < args.size();) {
        if (args.at(i) == flag) {
            // A flag at the very end has no value. It is removed all the same, and values found
            // earlier are still returned, so callers have to look at the failure.
            if (i + 1 >= args.size()) {
                *failure = {UsageError, flag + QStringLiteral(" needs a value")};
                args.removeAt(i);
                continue;
            }
            values << args.at(i + 1);
            args.removeAt(i);
            // The value has moved to the flag's place, hence the same index again.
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
    // The last value wins: "--lang de --lang fr" gives fr.
    return values.isEmpty() ? fallback : values.last();
}

QString takeLanguage(QStringList &args, Failure *failure)
{
    const QString language =
        takeOption(args, QStringLiteral("lang"), QStringLiteral("en"), failure);
    // Checking the code first keeps an earlier "needs a value" from being overwritten. The
    // language is returned even when it is refused, so callers test the failure before using it.
    if (failure->code == Success && !QStringList({"en", "de", "fr"}).contains(language)) {
        *failure = {UsageError, "--lang takes en, de or fr, not \"" + language + '"'};
    }
    return language;
}

namespace {

void printUsage(const Tool &tool)
{
    printLine(QStringLiteral("Usage: ") + tool.name + " COMMAND [ARGUMENTS]\n\n" +
              QString::fromUtf8(tool.about) + "\n\nCommands:");
    for (size_t i = 0; i < tool.commandCount; ++i) {
        const Command &command = tool.commands[i];
        printLine(QStringLiteral("  ") + command.synopsis + '\n' + QString::fromUtf8(command.help));
    }
    printLine(QStringLiteral("\n--verbose, with any command, shows the program's own log lines on "
                             "standard error.\n"
                             "--help (or -h) shows this help, COMMAND --help that of one "
                             "command;\n--version (or -v) the version.\n\n") +
              QString::fromUtf8(tool.exitCodes));
}

} // namespace

int runTool(const Tool &tool, QStringList args)
{
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h" ||
        args.first() == "help") {
        printUsage(tool);
        // Help that was asked for is a success; the same text for an empty command line is a usage
        // error.
        return args.isEmpty() ? UsageError : Success;
    }
    if (args.first() == "--version" || args.first() == "-v") {
        printLine(ProgramIdentity::versionText(QString::fromUtf8(tool.name)));
        return Success;
    }
    // Removed wherever it stands, so commands do not meet it among their own arguments.
    if (args.removeAll(QStringLiteral("--verbose")) > 0) {
        setVerbose(true);
    }
    // The program's debug lines are worth their cost only when they are shown.
    Logging::setDebugEnabled(isVerbose());
    Logging::usePlainMessagePattern();
    // The list is empty here if --verbose was all there was, and takeFirst() must not be called on
    // an empty list.
    if (args.isEmpty()) {
        printUsage(tool);
        return UsageError;
    }
    const QString name = args.takeFirst();
    for (size_t i = 0; i < tool.commandCount; ++i) {
        const Command &command = tool.commands[i];
        if (name != QLatin1String(command.name)) {
            continue;
        }
        // Tested before the command is run, so asking for help has no other effect.
        if (args.contains("--help")) {
            printLine(QStringLiteral("Usage: ") + tool.name + ' ' + command.synopsis + '\n' +
                      QString::fromUtf8(command.help));
            return Success;
        }
        Failure failure{Success, QString()};
        const int code = command.run(args, &failure);
        // A reported failure decides both the message and the exit code. Without one, the
        // command's own return value is passed on, even if it is not Success, and nothing is
        // printed for it.
        if (failure.code != Success) {
            printError(QString::fromUtf8(tool.name) + ' ' + name + ": " + failure.reason);
            return failure.code;
        }
        return code;
    }
    printError(QString::fromUtf8(tool.name) + ": unknown command \"" + name + "\"; see " +
               tool.name + " --help");
    return UsageError;
}

} // namespace CommandLine
