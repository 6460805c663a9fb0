#include "devicecommands.h"

#include "commandsupport.h"

#include "base/workerthreads.h"
#include "communication/librarycallwatch.h"
#include "devices/sensoridentification.h"
#include "devices/serialportregistry.h"

#include <QThread>

#include <atomic>
#include <memory>

using namespace DeviceCommand;

namespace {

// The identification on a worker, so that an adapter that stops answering midway is left to
// the library while the command ends.
struct Identification
{
    LibraryCallWatch watch;
    SensorIdentity identity;
    std::atomic<bool> done{false};
};

} // namespace

int runIdentify(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    if (!takePort(args, &port, failure) || !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    const int number = SerialPortRegistry::instance().portNumber(port.systemLocation);
    const auto run = std::make_shared<Identification>();
    QThread *worker = WorkerThreads::start(QStringLiteral("identify"));
    const QString manufacturer = port.manufacturer;
    WorkerThreads::retire(worker, [run, number, manufacturer] {
        run->identity = SensorIdentification::identify(number, manufacturer, &run->watch);
        run->done = true;
    });
    waitUntil([&] { return run->done || run->watch.overdueMs() > 0; }, NoDeadline);
    if (!run->done) {
        return fail(failure, CommandLine::UnreadableInput,
                    "the adapter on " + port.systemLocation + " stopped answering");
    }
    const SensorIdentity &identity = run->identity;
    printLineJson(identificationJson(port.systemLocation, identity.identified, identity.vendorName,
                                     identity.productName, identity.productId,
                                     identity.serialNumber, identity.hardwareRevision,
                                     identity.firmwareRevision));
    if (!identity.identified) {
        return fail(failure, CommandLine::UnreadableInput,
                    "no IO-Link sensor answered on " + port.systemLocation);
    }
    if (!identity.failedReads.isEmpty()) {
        return fail(failure, CommandLine::UnreadableInput,
                    "the identification of " + port.systemLocation +
                        " is incomplete: " + identity.failedReads.join("; "));
    }
    return CommandLine::Success;
}
