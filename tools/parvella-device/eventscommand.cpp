#include "devicecommands.h"

#include "commandsupport.h"
#include "devicemodelloading.h"

#include "linksession.h"

#include "devicemodel/iolinkwrapper.h"
#include "devices/sensorevent.h"

using namespace DeviceCommand;

int runEvents(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    const QString secondsText = CommandLine::takeOption(args, "seconds", "10", failure);
    const QString iodd = CommandLine::takeOption(args, "iodd", QString(), failure);
    const QString language = CommandLine::takeLanguage(args, failure);
    int seconds = 0;
    if (failure->code != CommandLine::Success || !takePort(args, &port, failure) ||
        !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    if (!takeNumber(secondsText, 86400, &seconds)) {
        return fail(failure, CommandLine::UsageError, "--seconds expects a number of seconds");
    }
    // The IODD names the sensor's events as the program does; without it only the port event
    // table is there.
    std::unique_ptr<IOLinkWrapper> model;
    if (!iodd.isEmpty()) {
        QString error;
        model = loadDeviceModel(iodd, language, &error);
        if (!model) {
            return fail(failure, CommandLine::UnreadableInput, error);
        }
    }
    LinkSession link(port);
    QString error;
    if (!link.open(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    const IODeviceT *document = model ? model->getDocument() : nullptr;
    const bool watched = link.watchEvents(
        seconds,
        [&](uint code, ushort mode, ushort type) {
            const SensorEvent event = SensorEvent::describe(document, quint16(code), mode, type);
            printLineJson({{"code", qint64(code)},
                           {"mode", SensorEvent::modeText(event.mode)},
                           {"severity", SensorEvent::severityKey(event.severity)},
                           {"text", event.text(language)}});
        },
        &error);
    return watched ? CommandLine::Success : fail(failure, CommandLine::UnreadableInput, error);
}
