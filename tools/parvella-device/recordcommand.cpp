#include "devicecommands.h"

#include "commandsupport.h"

#include "processdata/processdatahandler.h"

#include <QUrl>

#include <climits>
#include <csignal>

using namespace DeviceCommand;

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int)
{
    interrupted = 1;
}

// While it exists, SIGINT and SIGTERM end the recording instead of the program, so that the
// file is closed complete.
class InterruptWatch
{
public:
    InterruptWatch()
    {
        interrupted = 0;
        m_previousInt = std::signal(SIGINT, onInterrupt);
        m_previousTerm = std::signal(SIGTERM, onInterrupt);
    }
    ~InterruptWatch()
    {
        std::signal(SIGINT, m_previousInt);
        std::signal(SIGTERM, m_previousTerm);
    }
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

    bool isInterrupted() const { return interrupted != 0; }

private:
    void (*m_previousInt)(int);
    void (*m_previousTerm)(int);
};

} // namespace

int runRecord(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    QString iodd;
    const QString secondsText = CommandLine::takeOption(args, "seconds", QString(), failure);
    const QString out = CommandLine::takeOption(args, "out", QString(), failure);
    if (failure->code != CommandLine::Success || !takePort(args, &port, failure) ||
        !takeIodd(args, &iodd, failure) || !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    // Without --seconds: until interrupted.
    int seconds = -1;
    if ((!secondsText.isEmpty() && !takeNumber(secondsText, INT_MAX / 1000, &seconds)) ||
        out.isEmpty()) {
        return fail(failure, CommandLine::UsageError,
                    "expects --out FILE and, if given, --seconds S (a number)");
    }
    ConnectedDevice connected(port, iodd);
    QString error;
    if (!connected.connect(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    ProcessDataHandler *handler = connected.device->processDataHandler();
    QString writeError;
    QObject::connect(handler, &ProcessDataHandler::recordingFailed,
                     [&writeError](const QString &reason) { writeError = reason; });
    const InterruptWatch interrupt;
    if (!handler->startRecording(QUrl::fromLocalFile(out))) {
        return fail(failure, CommandLine::UnreadableInput, writeError);
    }
    IOLinkSerialDevice *device = connected.device.get();
    // The device ends the recording itself, with a mark in the file, when the sensor goes.
    waitUntil(
        [&] {
            return interrupt.isInterrupted() || !handler->isRecording() ||
                   device->getState() != "connected";
        },
        seconds < 0 ? INT_MAX : seconds * 1000);
    handler->stopRecording();
    if (!writeError.isEmpty()) {
        return fail(failure, CommandLine::UnreadableInput, writeError);
    }
    if (device->getState() != "connected") {
        return fail(failure, CommandLine::UnreadableInput,
                    connected.lastAlert.isEmpty() ? QStringLiteral("the sensor went away")
                                                  : connected.lastAlert);
    }
    return CommandLine::Success;
}
