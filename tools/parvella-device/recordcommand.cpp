#include "devicecommands.h"

#include "commandsupport.h"

#include "processdata/processdatahandler.h"

#include <QSaveFile>

using namespace DeviceCommand;

int runRecord(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    QString iodd;
    const QString secondsText = CommandLine::takeOption(args, "seconds", "10", failure);
    const QString out = CommandLine::takeOption(args, "out", QString(), failure);
    int seconds = 0;
    if (failure->code != CommandLine::Success || !takePort(args, &port, failure) ||
        !takeIodd(args, &iodd, failure) || !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    if (!takeNumber(secondsText, 86400, &seconds) || out.isEmpty()) {
        return fail(failure, CommandLine::UsageError,
                    "expects --seconds S (a number) and --out FILE");
    }
    ConnectedDevice connected(port, iodd);
    QString error;
    if (!connected.connect(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    // The device records from the moment it is connected.
    ProcessDataHandler *handler = connected.device->processDataHandler();
    waitUntil([] { return false; }, seconds * 1000);
    handler->pause();
    QSaveFile file(out);
    const QByteArray text = handler->getExportText().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        return fail(failure, CommandLine::UnreadableInput,
                    "cannot write \"" + out + "\": " + file.errorString());
    }
    return CommandLine::Success;
}
