#include "devicecommands.h"

#include "commandsupport.h"

#include "linksession.h"

#include "devices/iolinkserialdevice.h"

using namespace DeviceCommand;

int runEvents(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    const QString secondsText = CommandLine::takeOption(args, "seconds", "10", failure);
    int seconds = 0;
    if (failure->code != CommandLine::Success || !takePort(args, &port, failure) ||
        !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    if (!takeNumber(secondsText, 86400, &seconds)) {
        return fail(failure, CommandLine::UsageError, "--seconds expects a number of seconds");
    }
    LinkSession link(port);
    QString error;
    if (!link.open(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    link.watchEvents(seconds, [](uint code, ushort mode) {
        printLineJson({{"code", qint64(code)},
                       {"mode", IOLinkSerialDevice::eventModeText(mode)},
                       {"text", IOLinkSerialDevice::fallbackEventName(code)}});
    });
    return CommandLine::Success;
}
