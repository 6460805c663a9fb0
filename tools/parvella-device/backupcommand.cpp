#include "devicecommands.h"

#include "commandsupport.h"

#include "parametersets/parametersetbackup.h"

using namespace DeviceCommand;

int runBackup(QStringList args, Failure *failure)
{
    const QString out = CommandLine::takeOption(args, "out", QString(), failure);
    SerialPortDescription port;
    QString iodd;
    if (failure->code != CommandLine::Success || !takePort(args, &port, failure) ||
        !takeIodd(args, &iodd, failure) || !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    if (out.isEmpty()) {
        return fail(failure, CommandLine::UsageError, QStringLiteral("expects --out FILE"));
    }
    ConnectedDevice connected(port, iodd);
    QString error;
    if (!connected.connect(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    ParameterSetBackup backup(connected.device.get(), out);
    runToEnd(backup, QStringLiteral("backup"));
    const ParameterSetReport &report = backup.getReport();
    CommandLine::printJson(QJsonDocument(report.toJson()), QJsonDocument::Indented);
    return report.complete ? CommandLine::Success
                           : fail(failure, CommandLine::UnreadableInput, report.message);
}
