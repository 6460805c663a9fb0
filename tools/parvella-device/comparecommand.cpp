#include "devicecommands.h"

#include "commandsupport.h"

#include "parametersets/parameterset.h"
#include "parametersets/parametersetcomparison.h"

#include <memory>

using namespace DeviceCommand;

int runCompare(QStringList args, Failure *failure)
{
    const bool defaults = args.removeAll(QStringLiteral("--defaults")) > 0;
    SerialPortDescription port;
    QString iodd;
    if (!takePort(args, &port, failure) || !takeIodd(args, &iodd, failure)) {
        return failure->code;
    }
    ParameterSet set;
    if (!defaults) {
        if (args.isEmpty()) {
            return fail(failure, CommandLine::UsageError,
                        QStringLiteral("expects FILE (a parameter set) or --defaults"));
        }
        QString error;
        if (!ParameterSet::load(args.takeFirst(), &set, &error)) {
            return fail(failure, CommandLine::UnreadableInput, error);
        }
    }
    if (!noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    ConnectedDevice connected(port, iodd);
    QString error;
    if (!connected.connect(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    const std::unique_ptr<ParameterSetComparison> comparison =
        defaults ? std::make_unique<ParameterSetComparison>(connected.device.get())
                 : std::make_unique<ParameterSetComparison>(connected.device.get(), set);
    runToEnd(*comparison, QStringLiteral("compare"));
    CommandLine::printJson(QJsonDocument(comparison->getReport().toJson()),
                           QJsonDocument::Indented);
    return CommandLine::Success;
}
