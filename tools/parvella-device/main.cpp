#include "commandsupport.h"
#include "devicecommands.h"

#include "base/programidentity.h"
#include "base/workerthreads.h"
#include "communication/communicationmetatypes.h"

#include <QCoreApplication>

#include <iterator>

using CommandLine::Command;
using CommandLine::QuietLog;

namespace {

const Command commands[] = {
    {"list", "list [--iodd-folder DIR]",
     "    Scans the serial ports as the program does (the system's ports and the paths in\n"
     "    PARVELLA_EXTRA_PORTS, colon-separated; PARVELLA_SYSTEM_PORTS=0 leaves the system's\n"
     "    out), identifies the sensor behind each and prints one JSON object per port: port\n"
     "    (the device path), description, identified, productName, productId, serialNumber,\n"
     "    ioddPath (the matching IODD of the catalogue, null without match), multipleIODD,\n"
     "    and error where the port cannot be opened (why).",
     runList},
    {"identify", "identify PORT",
     "    Identifies the sensor on PORT: port, identified, vendorName, productName, productId,\n"
     "    serialNumber, hardwareRevision, firmwareRevision.",
     runIdentify},
    {"sync", "sync PORT IODD",
     "    Connects with the IODD file, reads every parameter its menus reference, prints\n"
     "    identification (as identify) and menus (as parvella-iodd menus, with the values\n"
     "    read), and disconnects.",
     runSync},
    {"read", "read PORT INDEX [SUBINDEX]",
     "    Reads one parameter: index, subindex and hex (the octets read).", runRead},
    {"write", "write PORT INDEX SUBINDEX HEX",
     "    Writes the octets HEX to one parameter: index, subindex and ok.", runWrite},
    {"pd", "pd PORT IODD [--frames N]",
     "    Connects with the IODD and prints N process data frames (default 10) as JSON lines:\n"
     "    time (ms since the first) and processData as parvella-iodd decode prints it.",
     runProcessData},
    {"events", "events PORT [--seconds S] [--iodd IODD [--lang LANGUAGE]]",
     "    Polls PORT for S seconds (default 10) and prints each event of the sensor or the\n"
     "    adapter: code, mode, severity (error, warning, notification or unknown) and text.\n"
     "    With the sensor's IODD the text and severity are the IODD's (in LANGUAGE: en, de or\n"
     "    fr), as the program shows them; else they come from the port event table.",
     runEvents},
    {"record", "record PORT IODD [--seconds S] --out FILE",
     "    Connects with the IODD and records the process data to FILE as the program does:\n"
     "    every frame a row as it arrives (local time, ms since the first row, one column\n"
     "    per value of the layout that applies, with its unit), for S seconds or, without\n"
     "    --seconds, until interrupted (Ctrl-C). \".csv\" is added to a FILE without suffix.\n"
     "    When the sensor goes away the file ends with the mark \"Connection ended\".",
     runRecord},
    {"serve", "serve [--listen HOST:PORT] [--iodd-folder DIR] [--allow-writes] [--token TOKEN]",
     "    Finds the adapters as list does, connects every sensor that answers and has an IODD in\n"
     "    the catalogue, keeps them connected (again after a loss) and serves them over the\n"
     "    IO-Link community's \"JSON for IO-Link\" REST interface under /iolink/v1 on\n"
     "    127.0.0.1:8080 unless --listen names another address (port 0: any free one). Prints\n"
     "    the URL it serves, runs until SIGINT or SIGTERM, then disconnects the sensors.\n"
     "    Requests that change a sensor are refused (403) unless --allow-writes is given;\n"
     "    with --token every request needs \"Authorization: Bearer TOKEN\" (401 otherwise).",
     runServe},
    {"backup", "backup PORT IODD --out FILE",
     "    Connects with the IODD, reads every parameter that can be written back (records\n"
     "    whole where all their items can be read) and saves them as a parameter set FILE\n"
     "    (format parvella-parameters/1, see the README). Prints a report: operation, port,\n"
     "    file, complete, message and the parameters that could not be read, with the\n"
     "    reason (the file names them too).",
     runBackup},
    {"restore", "restore PORT... IODD FILE [--dry-run] [--force-revision]",
     "    Writes the parameter set FILE to the sensor on each PORT, side by side: checks the\n"
     "    vendor and device id (nothing is written to another sensor), keeps the sensor's\n"
     "    current set in the program's data folder (keptSet), writes what differs, inside\n"
     "    block parameterisation where the IODD declares it (a refused write ends it with\n"
     "    ParamBreak: the sensor takes none), and reads everything back. A file of another\n"
     "    firmware or IODD revision is written only with --force-revision; --dry-run writes\n"
     "    nothing and tells what would be written. One JSON line per port: operation, port,\n"
     "    file, complete, message, dryRun, blockParameterisation, keptSet, sensorUnchanged\n"
     "    and each parameter's status (written, unchanged, would write, refused, not\n"
     "    written, differs after writing, not in IODD, invalid, unreadable, read-only, not\n"
     "    in file) with the values expected, sensor (before) and readBack, and the reason.\n"
     "    Exits with 0 only when on every port everything was written and read back equal.",
     runRestore},
    {"compare", "compare PORT IODD (FILE | --defaults)",
     "    Connects with the IODD and compares the sensor's parameters with the parameter set\n"
     "    FILE, or with the IODD's defaults: a report whose parameters list each value that\n"
     "    differs (status differs, expected and sensor) and complete, true when none does.",
     runCompare},
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program's own settings, for its stored IODD folder; only ever read here.
    ProgramIdentity::apply();
    registerCommunicationMetaTypes();

    // The program's own log lines stay off standard error unless --verbose asks for them.
    const QuietLog quiet;
    const CommandLine::Tool tool{
        "parvella-device",
        "Talks to IO-Link sensors behind mavroInterface adapters with the same code as the\n"
        "Parvella program. A PORT is a device path (a pseudo-terminal too). The catalogue for\n"
        "matching is the program's stored IODD folder unless --iodd-folder DIR names another;\n"
        "the stored settings are never changed.",
        "Exit codes: 0 success (the command did all it says), 1 usage error, 2 a device or\n"
        "file error (the reason is printed on standard error): no sensor, a link lost or an\n"
        "adapter that stopped answering, a read that failed, an IODD that cannot be read, a\n"
        "file that cannot be written (an existing file is then kept as it was).",
        commands, std::size(commands)};
    const int exitCode = CommandLine::runTool(tool, QCoreApplication::arguments().mid(1));
    // A port whose adapter stopped answering keeps its worker in a library call; the tool
    // does not wait for the library to give up.
    WorkerThreads::endProcessWhenDone(exitCode, DeviceCommand::WorkerWaitAtExitMs);
    return exitCode;
}
