#include "linksession.h"

#include "commandline.h"
#include "modeljson.h"

#include "base/applicationsettings.h"
#include "base/programidentity.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "communication/communicationhandler.h"
#include "communication/communicationmetatypes.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkserialdevice.h"
#include "devices/sensoridentification.h"
#include "devices/serialdevicediscovery.h"
#include "devices/serialportaccess.h"
#include "devices/serialportregistry.h"
#include "processdata/processdatahandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTimer>

#include <iterator>
#include <memory>

using CommandLine::Command;
using CommandLine::Failure;

namespace {

// Connecting waits up to ten seconds for the port, then reads every parameter.
constexpr int ConnectTimeoutMs = 120000;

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

// The port named on the command line, as the program describes it: from the system's list
// when it is there, else from its path alone (a pseudo-terminal).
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
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// A device of the program connected with the given IODD, synchronised and polling.
class ConnectedDevice
{
public:
    ConnectedDevice(const SerialPortDescription &port, const QString &ioddPath)
        : device(std::make_unique<IOLinkSerialDevice>(port))
    {
        device->setIoddPath(ioddPath);
        // The texts in the program's language, as the program would show them.
        device->setLanguage(ApplicationSettings::instance()->getLanguage());
        QObject::connect(device.get(), &IOLinkDevice::alertTextChanged,
                         [this](const QString &text) { lastAlert = text; });
    }
    ~ConnectedDevice()
    {
        device->disconnectFromDevice();
        waitUntil([this] { return device->getState() == "notConnected"; }, 15000);
    }

    bool connect(QString *error)
    {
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

    std::unique_ptr<IOLinkSerialDevice> device;
    QString lastAlert;
    // The device has left notConnected since connect() began.
    bool left = false;
};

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

int runRead(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    if (!takePort(args, &port, failure)) {
        return failure->code;
    }
    int index = 0;
    int subindex = 0;
    if (args.isEmpty() || args.size() > 2 || !takeNumber(args.at(0), 65535, &index) ||
        (args.size() == 2 && !takeNumber(args.at(1), 255, &subindex))) {
        return fail(failure, CommandLine::UsageError,
                    QStringLiteral("expects INDEX (0-65535) and an optional SUBINDEX (0-255)"));
    }
    LinkSession link(port);
    QString error;
    QByteArray data;
    if (!link.open(&error) || !link.read(index, subindex, &data, &error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    printLineJson({{"index", index}, {"subindex", subindex}, {"hex", QString(data.toHex())}});
    return CommandLine::Success;
}

int runWrite(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    if (!takePort(args, &port, failure)) {
        return failure->code;
    }
    int index = 0;
    int subindex = 0;
    const QByteArray hex = args.size() == 3 ? args.at(2).toLatin1() : QByteArray();
    const QByteArray data = QByteArray::fromHex(hex);
    if (args.size() != 3 || !takeNumber(args.at(0), 65535, &index) ||
        !takeNumber(args.at(1), 255, &subindex) || hex.size() % 2 != 0 ||
        data.toHex() != hex.toLower()) {
        return fail(failure, CommandLine::UsageError,
                    QStringLiteral("expects INDEX, SUBINDEX and HEX (octets in hexadecimal)"));
    }
    LinkSession link(port);
    QString error;
    if (!link.open(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    const bool ok = link.write(index, subindex, data, &error);
    printLineJson({{"index", index}, {"subindex", subindex}, {"ok", ok}});
    return ok ? CommandLine::Success : fail(failure, CommandLine::UnreadableInput, error);
}

int runEvents(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    const QString secondsText = CommandLine::takeOption(args, "seconds", "10", failure);
    int seconds = 0;
    if (failure->code != CommandLine::Success || !takePort(args, &port, failure) ||
        !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    if (!takeNumber(secondsText, 86400, &seconds)) {
        return fail(failure, CommandLine::UsageError, "--seconds expects a number of seconds");
    }
    LinkSession link(port);
    QString error;
    if (!link.open(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    link.watchEvents(seconds, [](uint code, ushort mode) {
        printLineJson({{"code", qint64(code)},
                       {"mode", IOLinkSerialDevice::eventModeText(mode)},
                       {"text", IOLinkSerialDevice::fallbackEventName(code)}});
    });
    return CommandLine::Success;
}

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
    if (!waitUntil([&] { return printed >= frames || device->getState() != "connected"; },
                   ConnectTimeoutMs) ||
        printed < frames) {
        return fail(failure, CommandLine::UnreadableInput,
                    connected.lastAlert.isEmpty() ? QStringLiteral("the sensor went away")
                                                  : connected.lastAlert);
    }
    return CommandLine::Success;
}

int runRecord(QStringList args, Failure *failure)
{
    SerialPortDescription port;
    QString iodd;
    const QString secondsText = CommandLine::takeOption(args, "seconds", "10", failure);
    const QString out = CommandLine::takeOption(args, "out", QString(), failure);
    int seconds = 0;
    if (failure->code != CommandLine::Success || !takePort(args, &port, failure) ||
        !takeIodd(args, &iodd, failure) || !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    if (!takeNumber(secondsText, 86400, &seconds) || out.isEmpty()) {
        return fail(failure, CommandLine::UsageError,
                    "expects --seconds S (a number) and --out FILE");
    }
    ConnectedDevice connected(port, iodd);
    QString error;
    if (!connected.connect(&error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    // The device records from the moment it is connected.
    ProcessDataHandler *handler = connected.device->processDataHandler();
    waitUntil([] { return false; }, seconds * 1000);
    handler->pause();
    QSaveFile file(out);
    const QByteArray text = handler->getExportText().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        return fail(failure, CommandLine::UnreadableInput,
                    "cannot write \"" + out + "\": " + file.errorString());
    }
    return CommandLine::Success;
}

const Command commands[] = {
    {"list", "list [--iodd-folder DIR]",
     "    Scans the serial ports as the program does (the system's ports and the paths in\n"
     "    PARVELLA_EXTRA_PORTS, colon-separated; PARVELLA_SYSTEM_PORTS=0 leaves the system's\n"
     "    out), identifies the sensor behind each and prints one JSON object per port: port\n"
     "    (the device path), description, identified, productName, productId, serialNumber,\n"
     "    ioddPath (the matching IODD of the catalogue, null without match), multipleIODD,\n"
     "    and error where the port cannot be opened (why).",
     runList},
    {"identify", "identify PORT",
     "    Identifies the sensor on PORT: port, identified, vendorName, productName, productId,\n"
     "    serialNumber, hardwareRevision, firmwareRevision.",
     runIdentify},
    {"sync", "sync PORT IODD",
     "    Connects with the IODD file, reads every parameter its menus reference, prints\n"
     "    identification (as identify) and menus (as parvella-iodd menus, with the values\n"
     "    read), and disconnects.",
     runSync},
    {"read", "read PORT INDEX [SUBINDEX]",
     "    Reads one parameter: index, subindex and hex (the octets read).", runRead},
    {"write", "write PORT INDEX SUBINDEX HEX",
     "    Writes the octets HEX to one parameter: index, subindex and ok.", runWrite},
    {"pd", "pd PORT IODD [--frames N]",
     "    Connects with the IODD and prints N process data frames (default 10) as JSON lines:\n"
     "    time (ms since the first) and processData as parvella-iodd decode prints it.",
     runProcessData},
    {"events", "events PORT [--seconds S]",
     "    Polls PORT for S seconds (default 10) and prints each event of the sensor or the\n"
     "    adapter: code, mode and text.",
     runEvents},
    {"record", "record PORT IODD [--seconds S] --out FILE",
     "    Connects with the IODD, records the process data for S seconds (default 10) and\n"
     "    writes the program's export text to FILE.",
     runRecord},
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program's own settings, for its stored IODD folder; only ever read here.
    ProgramIdentity::apply();
    registerCommunicationMetaTypes();

    // The program's own log lines stay off standard error unless --verbose asks for them.
    const QuietLog quiet;
    const CommandLine::Tool tool{
        "parvella-device",
        "Talks to IO-Link sensors behind mavroInterface adapters with the same code as the\n"
        "Parvella program. A PORT is a device path (a pseudo-terminal too). The catalogue for\n"
        "matching is the program's stored IODD folder unless --iodd-folder DIR names another;\n"
        "the stored settings are never changed.",
        "Exit codes: 0 success, 1 usage error, 2 a device or file error (the reason is\n"
        "printed on standard error).",
        commands, std::size(commands)};
    return CommandLine::runTool(tool, QCoreApplication::arguments().mid(1));
}
