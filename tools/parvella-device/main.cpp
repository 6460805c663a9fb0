#include "devicecommands.h"

#include "base/programidentity.h"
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
    {"events", "events PORT [--seconds S]",
     "    Polls PORT for S seconds (default 10) and prints each event of the sensor or the\n"
     "    adapter: code, mode and text.",
     runEvents},
    {"record", "record PORT IODD [--seconds S] --out FILE",
     "    Connects with the IODD, records the process data for S seconds (default 10) and\n"
     "    writes the program's export text to FILE.",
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
        "Exit codes: 0 success, 1 usage error, 2 a device or file error (the reason is\n"
        "printed on standard error).",
        commands, std::size(commands)};
    return CommandLine::runTool(tool, QCoreApplication::arguments().mid(1));
}
