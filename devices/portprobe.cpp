#include "devices/portprobe.h"

#include "devices/logcategory.h"
#include "devices/serialportaccess.h"
#include "devices/serialportregistry.h"

#include <QDebug>

PortProbe PortProbe::run(const SerialPortDescription &port, LibraryCallWatch *watch)
{
    PortProbe probe;
    probe.port = port;
    QString numberProblem;
    probe.portNumber =
        SerialPortRegistry::instance().portNumber(port.systemLocation, &numberProblem);
    probe.accessProblem =
        probe.portNumber < 0 ? numberProblem : serialPortAccessProblem(port.systemLocation);
    if (probe.accessProblem.isEmpty()) {
        probe.identity = SensorIdentification::identify(probe.portNumber, port.manufacturer, watch);
    } else {
        qCWarning(lcDevices) << "Serial port not usable:" << port.systemLocation
                             << probe.accessProblem;
    }
    return probe;
}
