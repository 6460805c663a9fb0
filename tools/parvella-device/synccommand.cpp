#include "devicecommands.h"

#include "commandsupport.h"

#include "modeljson.h"

#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkserialdevice.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace DeviceCommand;

int runSync(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    QString iodd;
    if (!takePort(args, &port, failure) || !takeIodd(args, &iodd, failure) ||
        !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    ConnectedDevice connected(port, iodd);
    QString error;
    if (!connected.connect(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    const IOLinkSerialDevice &device = *connected.device;
    const IOLinkWrapper &model = *device.getIOLinkWrapper();
    QJsonArray failedReads;
    for (const IOLinkWrapper::FailedRead &read : model.getFailedSyncReads()) {
        failedReads.append(QJsonObject{{"variableId", read.variableId},
                                       {"index", int(read.index)},
                                       {"error", read.errorText}});
    }
    QJsonObject result{{"identification", identificationJson(device)}, {"menus", menusJson(model)}};
    if (!failedReads.isEmpty()) {
        result.insert("failedReads", failedReads);
    }
    CommandLine::printJson(QJsonDocument(result), QJsonDocument::Indented);
    if (!failedReads.isEmpty()) {
        return fail(failure, CommandLine::UnreadableInput,
                    QStringLiteral("%1 of the parameters could not be read (failedReads)")
                        .arg(failedReads.size()));
    }
    return CommandLine::Success;
}
