#include "commands.h"

#include <QCoreApplication>

#include <cstring>
#include <iterator>

namespace {

// Every command of the tool, in the order the help shows them.
const Command commands[] = {
    {"scan", "scan FOLDER",
     "    Prints the IODD catalogue that the program builds from FOLDER: one JSON object per\n"
     "    IODD file, in scan order (the subfolders in descending name order, then FOLDER\n"
     "    itself; every *.xml in any letter case). Keys: path, valid, readable, vendorName,\n"
     "    productName, vendorId, deviceId, ioddVersion, ioddReleaseDate, vendorLogo (as\n"
     "    written in the file), vendorLogoFile (the picture found for it), variants (a list of\n"
     "    productId, icon and symbol) and files (the files of the IODD's folder).",
     runScan},
    {"match", "match FOLDER PRODUCTID",
     "    Prints which IODD of FOLDER the program takes for a sensor with PRODUCTID, as one\n"
     "    JSON object: path (null when none matches) and matchCount. Of several matches the\n"
     "    one with the newest release date wins.",
     runMatch},
    {"show", "show FILE [--lang en|de|fr]",
     "    Loads one IODD with the standard definitions as the program does for a connected\n"
     "    sensor (texts in the given language, English by default) and prints one JSON\n"
     "    object: version, language, loadMs, variables (resolved, in the device model's\n"
     "    order), menus (references in document order), menuSets, processData,\n"
     "    processDataRefs and events (device events first).",
     runShow},
};

void printUsage()
{
    CommandLine::printLine(QStringLiteral(
        "Usage: parvella-iodd COMMAND [ARGUMENTS]\n\n"
        "Reads IODD files (IO-Link device descriptions) with the same code as the Parvella\n"
        "program and prints what it finds as JSON.\n\nCommands:"));
    for (const Command &command : commands) {
        if (command.name) {
            CommandLine::printLine(QStringLiteral("  ") + command.synopsis + '\n' +
                                   QString::fromUtf8(command.help));
        }
    }
    CommandLine::printLine(QStringLiteral(
        "\nExit codes: 0 success, 1 usage error, 2 a file or folder that cannot be read\n"
        "(the reason is printed on standard error)."));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane Messtechnik GmbH"));

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h" ||
        args.first() == "help") {
        printUsage();
        return args.isEmpty() ? CommandLine::UsageError : CommandLine::Success;
    }
    const QString name = args.takeFirst();
    for (const Command &command : commands) {
        if (command.name && name == QLatin1String(command.name)) {
            if (args.contains("--help")) {
                CommandLine::printLine(QStringLiteral("Usage: parvella-iodd ") + command.synopsis +
                                       '\n' + QString::fromUtf8(command.help));
                return CommandLine::Success;
            }
            CommandLine::Failure failure{CommandLine::Success, QString()};
            const int code = command.run(args, &failure);
            if (failure.code != CommandLine::Success) {
                CommandLine::printError(QStringLiteral("parvella-iodd ") + name + ": " +
                                        failure.reason);
                return failure.code;
            }
            return code;
        }
    }
    CommandLine::printError(QStringLiteral("parvella-iodd: unknown command \"") + name +
                            QStringLiteral("\"; see parvella-iodd --help"));
    return CommandLine::UsageError;
}
