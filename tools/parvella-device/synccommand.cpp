#include "devicecommands.h"

#include "commandsupport.h"

#include "modeljson.h"

#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkserialdevice.h"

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
    CommandLine::printJson(
        QJsonDocument(QJsonObject{{"identification", identificationJson(device)},
                                  {"menus", menusJson(*device.getIOLinkWrapper())}}),
        QJsonDocument::Indented);
    return CommandLine::Success;
}
