#include "commandsupport.h"

#include "base/applicationsettings.h"
#include "base/workerthreads.h"
#include "communication/librarycallwatch.h"
#include "devices/iolinkserialdevice.h"
#include "devices/serialdevicediscovery.h"
#include "devices/serialportaccess.h"
#include "devices/serialportregistry.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace DeviceCommand {

int fail(Failure *failure, CommandLine::ExitCode code, const QString &reason)
{
    *failure = {code, reason};
    return code;
}

void printLineJson(const QJsonObject &object)
{
    CommandLine::printJson(QJsonDocument(object), QJsonDocument::Compact);
}

QString ioddFolder(QStringList &args, Failure *failure)
{
    return CommandLine::takeOption(args, "iodd-folder",
                                   ApplicationSettings::instance()->getIoddSearchPath(), failure);
}

bool takeNumber(const QString &text, int maximum, int *value)
{
    bool ok = false;
    const int number = text.toInt(&ok, 0);
    if (!ok || number < 0 || number > maximum) {
        return false;
    }
    *value = number;
    return true;
}

bool takePort(QStringList &args, SerialPortDescription *port, Failure *failure)
{
    if (args.isEmpty()) {
        fail(failure, CommandLine::UsageError, QStringLiteral("expects PORT (a device path)"));
        return false;
    }
    const QString path = args.takeFirst();
    if (!QFileInfo::exists(path)) {
        fail(failure, CommandLine::UnreadableInput, "no such device \"" + path + '"');
        return false;
    }
    const QString key = SerialPortRegistry::deviceKey(path);
    *port = SerialPortDescription::fromDevicePath(path);
    for (const SerialPortDescription &listed : SerialDeviceDiscovery::availablePorts()) {
        if (SerialPortRegistry::deviceKey(listed.systemLocation) == key) {
            *port = listed;
            port->systemLocation = path;
        }
    }
    const QString problem = serialPortAccessProblem(path);
    if (!problem.isEmpty()) {
        fail(failure, CommandLine::UnreadableInput, problem);
        return false;
    }
    return true;
}

bool noArgumentsLeft(const QStringList &args, Failure *failure)
{
    if (!args.isEmpty()) {
        fail(failure, CommandLine::UsageError, "unexpected \"" + args.join("\" \"") + '"');
        return false;
    }
    return true;
}

QJsonObject identificationJson(const QString &path, bool identified, const QString &vendor,
                               const QString &productName, const QString &productId,
                               const QString &serial, const QString &hardware,
                               const QString &firmware)
{
    return QJsonObject{{"port", path},
                       {"identified", identified},
                       {"vendorName", vendor},
                       {"productName", productName},
                       {"productId", productId},
                       {"serialNumber", serial},
                       {"hardwareRevision", hardware},
                       {"firmwareRevision", firmware}};
}

QJsonObject identificationJson(const IOLinkSerialDevice &device)
{
    return identificationJson(device.identifier(), device.isIdentified(), device.getVendorName(),
                              device.getProductName(), device.getProductId(),
                              device.getSerialNumber(), device.getHardwareRevision(),
                              device.getFirmwareRevision());
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (timeoutMs != NoDeadline && clock.elapsed() > timeoutMs) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void showProgress(const QString &command, const QString &step, int done, int total)
{
    static const bool terminal = isatty(fileno(stderr));
    if (terminal) {
        std::fprintf(stderr, "\r%s: %s %d/%d\033[K", qPrintable(command), qPrintable(step), done,
                     total);
        if (done >= total) {
            std::fputc('\n', stderr);
        }
    }
}

bool takeIodd(QStringList &args, QString *path, Failure *failure)
{
    if (args.isEmpty()) {
        fail(failure, CommandLine::UsageError, QStringLiteral("expects IODD (an IODD file)"));
        return false;
    }
    *path = args.takeFirst();
    if (!QFileInfo(*path).isFile()) {
        fail(failure, CommandLine::UnreadableInput, "cannot read the IODD \"" + *path + '"');
        return false;
    }
    return true;
}

namespace {

// A device made and identified on a worker thread, then handed to the main thread.
struct DeviceIdentification
{
    LibraryCallWatch watch;
    std::atomic<IOLinkSerialDevice *> device{nullptr};
};

} // namespace

ConnectedDevice::ConnectedDevice(const SerialPortDescription &port, const QString &ioddPath)
{
    const auto identification = std::make_shared<DeviceIdentification>();
    QThread *main = QThread::currentThread();
    WorkerThreads::retire(
        WorkerThreads::start(QStringLiteral("identify")), [identification, port, main] {
            auto *made = new IOLinkSerialDevice(port, nullptr, &identification->watch);
            made->moveToThread(main);
            identification->device = made;
        });
    waitUntil([&] { return identification->device || identification->watch.overdueMs() > 0; },
              NoDeadline);
    if (!identification->device) {
        identificationError = "the adapter on " + port.systemLocation + " stopped answering";
        return;
    }
    device.reset(identification->device);
    device->setIoddPath(ioddPath);
    // The texts in the program's language, as the program would show them.
    device->setLanguage(ApplicationSettings::instance()->getLanguage());
    QObject::connect(device.get(), &IOLinkDevice::alertTextChanged,
                     [this](const QString &text) { lastAlert = text; });
}

// The device leaves its worker to close the link; the end of the tool waits for that a while.
ConnectedDevice::~ConnectedDevice()
{
    if (device) {
        device->disconnectFromDevice();
    }
}

bool ConnectedDevice::connect(QString *error)
{
    if (!device) {
        *error = identificationError;
        return false;
    }
    if (!device->isIdentified()) {
        *error = "no IO-Link sensor answered on " + device->identifier();
        return false;
    }
    QObject::connect(device.get(), &IOLinkDevice::stateChanged,
                     [this] { left = left || device->getState() != "notConnected"; });
    device->connectToDevice();
    const bool done = waitUntil(
        [&] {
            return device->getState() == "connected" ||
                   (left && device->getState() == "notConnected");
        },
        ConnectTimeoutMs);
    if (device->getState() == "connected") {
        return true;
    }
    *error = !done                 ? QStringLiteral("the sensor did not synchronise in time")
             : lastAlert.isEmpty() ? QStringLiteral("the connection failed")
                                   : lastAlert;
    return false;
}

bool ConnectedDevice::isConnected(QString *error) const
{
    if (device && device->getState() == "connected") {
        return true;
    }
    *error = lastAlert.isEmpty() ? QStringLiteral("the sensor went away") : lastAlert;
    return false;
}

} // namespace DeviceCommand
