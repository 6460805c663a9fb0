#include "devicecommands.h"

#include "commandsupport.h"

#include "devices/sensoridentification.h"
#include "devices/serialportregistry.h"

using namespace DeviceCommand;

int runIdentify(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    if (!takePort(args, &port, failure) || !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    const int number = SerialPortRegistry::instance().portNumber(port.systemLocation);
    const SensorIdentity identity = SensorIdentification::identify(number, port.manufacturer);
    printLineJson(identificationJson(port.systemLocation, identity.identified, identity.vendorName,
                                     identity.productName, identity.productId,
                                     identity.serialNumber, identity.hardwareRevision,
                                     identity.firmwareRevision));
    if (!identity.identified) {
        return fail(failure, CommandLine::UnreadableInput,
                    "no IO-Link sensor answered on " + port.systemLocation);
    }
    return CommandLine::Success;
}
