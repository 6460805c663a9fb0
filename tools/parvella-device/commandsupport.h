#pragma once

#include "commandline.h"

#include "communication/serialportdescription.h"
#include "devices/iolinkserialdevice.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What the commands of parvella-device share: their arguments, their JSON and a connected
// device of the program.
namespace DeviceCommand {

using CommandLine::Failure;

// Connecting waits up to ten seconds for the port, then reads every parameter: the ceiling
// for a sensor with very many parameters on a slow line. A link that fails or an adapter that
// stops answering ends the connect long before (the device gives up on its own).
constexpr int ConnectTimeoutMs = 120000;
// For waitUntil: wait for done() alone.
constexpr int NoDeadline = -1;
// How long the end of the tool waits for its worker threads to put the port to rest.
constexpr int WorkerWaitAtExitMs = 2000;

int fail(Failure *failure, CommandLine::ExitCode code, const QString &reason);
void printLineJson(const QJsonObject &object);
QString ioddFolder(QStringList &args, Failure *failure);
bool takeNumber(const QString &text, int maximum, int *value);
// The port named on the command line, as the program describes it: from the system's list
// when it is there, else from its path alone (a pseudo-terminal).
bool takePort(QStringList &args, SerialPortDescription *port, Failure *failure);
bool noArgumentsLeft(const QStringList &args, Failure *failure);
bool takeIodd(QStringList &args, QString *path, Failure *failure);
QJsonObject identificationJson(const QString &path, bool identified, const QString &vendor,
                               const QString &productName, const QString &productId,
                               const QString &serial, const QString &hardware,
                               const QString &firmware);
QJsonObject identificationJson(const IOLinkSerialDevice &device);
// Turns the event loop until done() or timeoutMs (NoDeadline: no limit); false on the
// time-out.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);
// Prints "COMMAND: STEP DONE/TOTAL" on standard error while a job runs, when that is a
// terminal.
void showProgress(const QString &command, const QString &step, int done, int total);

// Starts a parameter set job (a backup, restore or comparison) and turns the event loop until
// it has finished, showing its progress.
template<class Job>
void runToEnd(Job &job, const QString &command)
{
    QEventLoop loop;
    QObject::connect(&job, &Job::progress, &loop,
                     [command](int done, int total, const QString &step) {
                         showProgress(command, step, done, total);
                     });
    QObject::connect(&job, &Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

// A device of the program connected with the given IODD, synchronised and polling.
class ConnectedDevice
{
public:
    // Identifies the sensor on a worker thread, as the program's discovery does, without
    // waiting for an adapter that stops answering.
    ConnectedDevice(const SerialPortDescription &port, const QString &ioddPath);
    ~ConnectedDevice();

    // Connects and synchronises; false with the reason in error.
    bool connect(QString *error);
    // Whether the device is still connected; when not, error says why.
    bool isConnected(QString *error) const;

    std::unique_ptr<IOLinkSerialDevice> device;
    // Why there is no device: the identification did not end in time.
    QString identificationError;
    QString lastAlert;
    // The device has left notConnected since connect() began.
    bool left = false;
};

} // namespace DeviceCommand
