#include "devicecommands.h"

#include "commandsupport.h"

#include "modeljson.h"

#include "communication/communicationhandler.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkserialdevice.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QScopeGuard>

using namespace DeviceCommand;

namespace {

// Frames come with every poll, every 20 ms; a sensor that sends them at a fifth of that pace
// (or not at all) ends the command.
int framesDeadlineMs(int frames)
{
    return 2000 + frames * CommunicationHandler::PollIntervalMs * 5;
}

} // namespace

int runProcessData(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    QString iodd;
    const QString framesText = CommandLine::takeOption(args, "frames", "10", failure);
    int frames = 0;
    if (failure->code != CommandLine::Success || !takePort(args, &port, failure) ||
        !takeIodd(args, &iodd, failure) || !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    if (!takeNumber(framesText, 1000000, &frames)) {
        return fail(failure, CommandLine::UsageError, "--frames expects a number of frames");
    }
    ConnectedDevice connected(port, iodd);
    QString error;
    if (!connected.connect(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    IOLinkSerialDevice *device = connected.device.get();
    int printed = 0;
    QElapsedTimer clock;
    // Connected after the device's own handling, so each frame is decoded when it is printed.
    const QMetaObject::Connection printing = QObject::connect(
        device->getCommunicationHandler(), &CommunicationHandler::processDataReceived, device, [&] {
            IOLinkWrapper *model = device->getIOLinkWrapper();
            if (!model || printed >= frames) {
                return;
            }
            if (!clock.isValid()) {
                clock.start();
            }
            QJsonArray processData;
            for (const ProcessDataWrapper *wrapper : model->getProcessDataWrappers()) {
                processData.append(processDataJson(wrapper, *model));
            }
            printLineJson({{"time", clock.elapsed()}, {"processData", processData}});
            ++printed;
        });
    // The frames still on their way while the device disconnects find nothing to print to.
    const auto stopPrinting = qScopeGuard([&printing] { QObject::disconnect(printing); });
    const int deadlineMs = framesDeadlineMs(frames);
    waitUntil([&] { return printed >= frames || device->getState() != "connected"; }, deadlineMs);
    if (printed >= frames) {
        return CommandLine::Success;
    }
    if (!connected.isConnected(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    return fail(failure, CommandLine::UnreadableInput,
                QStringLiteral("%1 of %2 process data frames came within %3 ms")
                    .arg(printed)
                    .arg(frames)
                    .arg(deadlineMs));
}
