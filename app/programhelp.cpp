#include "app/programhelp.h"

#include "base/applicationsettings.h"
#include "base/buildinfo.h"
#include "base/logging.h"
#include "base/programidentity.h"

#include <cstdio>
#include <cstring>

namespace ProgramHelp {

namespace {

void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

QString helpText()
{
    const QString program = QString::fromUtf8(BuildInfo::programName);
    const QString organisation = QString::fromUtf8(BuildInfo::organisation);
    return QStringLiteral(
               "Usage: %1 [QT-OPTION]...\n"
               "\n"
               "Sets up and watches IO-Link sensors. It finds the mavroInterface adapters on the\n"
               "serial ports, wakes and identifies the sensor behind each one, matches it to its\n"
               "IODD from the IODD folder, builds its parameter menus, reads and writes its\n"
               "parameters, and shows, charts, records and exports its process data and events,\n"
               "in English, German or French.\n"
               "\n"
               "Every argument other than these two goes to Qt unchanged (for example\n"
               "-platform offscreen or -reverse).\n"
               "\n"
               "Options:\n"
               "  -h, --help       show this help and exit\n"
               "  -v, --version    show the version and exit\n"
               "\n"
               "Environment:\n"
               "  PARVELLA_EXTRA_PORTS         device paths, colon-separated, that the device\n"
               "                               scan lists after the system's serial ports, such\n"
               "                               as the pseudo-terminal of a simulated adapter\n"
               "  PARVELLA_SYSTEM_PORTS        0 leaves the system's serial ports out of the scan\n"
               "  PARVELLA_EXTRA_IODD_FOLDERS  folders, colon-separated, scanned for IODDs after\n"
               "                               the IODD folder, without changing the stored one\n"
               "  MAVROCOMM_TRACE              a file that every telegram to and from the\n"
               "                               adapters is appended to, with a time stamp\n"
               "                               (the setting \"Trace adapter telegrams\" sets it)\n"
               "\n"
               "Files:\n"
               "  ~/.config/%2/%1.conf\n"
               "                               the settings (IODD folder, device filter, debug\n"
               "                               logging, language, telegram trace)\n"
               "  ~/.local/share/%2/%1/%3\n"
               "                               the log, written anew at every start\n"
               "  ~/.local/share/%2/%1/%4\n"
               "                               the telegram trace, written anew at every start\n"
               "                               while the setting is on\n"
               "  ~/IODDs                      the IODD folder until another one is chosen\n"
               "\n"
               "Serial ports: the adapters' ports (/dev/ttyUSB*, /dev/ttyACM*) belong to the\n"
               "group dialout. The device list names a port its user may not open together with\n"
               "the reason; \"sudo adduser $USER dialout\" and a new login give the access.\n"
               "\n"
               "To try the program without an adapter, parvella-demo starts it beside a\n"
               "simulated demo sensor.\n"
               "\n"
               "Report a problem with the log of a run with \"Verbose debug logging\" switched\n"
               "on, the adapter and the sensor (vendor, product, IODD file) and what you did\n"
               "just before.")
        .arg(program, organisation, Logging::logFileName(),
             ApplicationSettings::telegramTraceFileName());
}

std::optional<int> answer(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            print(helpText());
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            print(ProgramIdentity::versionText(QString::fromUtf8(BuildInfo::programName)));
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace ProgramHelp
