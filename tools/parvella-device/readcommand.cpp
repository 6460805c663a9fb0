#include "devicecommands.h"

#include "commandsupport.h"

#include "linksession.h"

using namespace DeviceCommand;

int runRead(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    if (!takePort(args, &port, failure)) {
        return failure->code;
    }
    int index = 0;
    int subindex = 0;
    if (args.isEmpty() || args.size() > 2 || !takeNumber(args.at(0), 65535, &index) ||
        (args.size() == 2 && !takeNumber(args.at(1), 255, &subindex))) {
        return fail(failure, CommandLine::UsageError,
                    QStringLiteral("expects INDEX (0-65535) and an optional SUBINDEX (0-255)"));
    }
    LinkSession link(port);
    QString error;
    QByteArray data;
    if (!link.open(&error) || !link.read(index, subindex, &data, &error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    printLineJson({{"index", index}, {"subindex", subindex}, {"hex", QString(data.toHex())}});
    // A parameter has at least one octet; an answer without any was cut on its way.
    if (data.isEmpty()) {
        return fail(failure, CommandLine::UnreadableInput,
                    QStringLiteral("the answer carried no octets"));
    }
    return CommandLine::Success;
}
