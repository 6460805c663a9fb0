#include "devicecommands.h"

#include "commandsupport.h"

#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "devices/iolinkserialdevice.h"
#include "devices/serialdevicediscovery.h"

#include <QJsonObject>

using namespace DeviceCommand;

int runList(QStringList args, Failure *failure)
{
    const QString folder = ioddFolder(args, failure);
    if (failure->code != CommandLine::Success || !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    QObject catalogueOwner;
    const QList<IODDEntry *> catalogue =
        IODDListModel::readEntries(IODDListModel::listIoddFiles(folder), &catalogueOwner);
    for (const SerialPortDescription &port : SerialDeviceDiscovery::availablePorts()) {
        const IOLinkSerialDevice device(port);
        int matches = 0;
        const IODDEntry *entry =
            device.getProductId().isEmpty()
                ? nullptr
                : IODDListModel::findBestEntry(catalogue, device.getProductId(), &matches);
        QJsonObject line{{"port", port.systemLocation},
                         {"description", port.description},
                         {"identified", device.isIdentified()},
                         {"productName", device.getProductName()},
                         {"productId", device.getProductId()},
                         {"serialNumber", device.getSerialNumber()},
                         {"ioddPath", entry ? QJsonValue(entry->getIODDPath()) : QJsonValue()},
                         {"multipleIODD", matches > 1}};
        if (!device.getAccessProblem().isEmpty()) {
            line.insert("error", device.getAccessProblem());
        }
        printLineJson(line);
    }
    return CommandLine::Success;
}
