#include "devicecommands.h"

#include "commandsupport.h"

#include "linksession.h"

using namespace DeviceCommand;

int runWrite(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    if (!takePort(args, &port, failure)) {
        return failure->code;
    }
    int index = 0;
    int subindex = 0;
    const QByteArray hex = args.size() == 3 ? args.at(2).toLatin1() : QByteArray();
    const QByteArray data = QByteArray::fromHex(hex);
    if (args.size() != 3 || !takeNumber(args.at(0), 65535, &index) ||
        !takeNumber(args.at(1), 255, &subindex) || hex.size() % 2 != 0 ||
        data.toHex() != hex.toLower()) {
        return fail(failure, CommandLine::UsageError,
                    QStringLiteral("expects INDEX, SUBINDEX and HEX (octets in hexadecimal)"));
    }
    LinkSession link(port);
    QString error;
    if (!link.open(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    const bool ok = link.write(index, subindex, data, &error);
    printLineJson({{"index", index}, {"subindex", subindex}, {"ok", ok}});
    return ok ? CommandLine::Success : fail(failure, CommandLine::UnreadableInput, error);
}
