#include "devicecommands.h"

#include "commandsupport.h"

#include "base/signalwatcher.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "devices/iolinkserialdevice.h"
#include "devices/serialdevicediscovery.h"
#include "gateway/httpserver.h"
#include "gateway/restapi.h"
#include "gateway/sensorfleet.h"

#include <QCoreApplication>
#include <QNetworkInterface>

#include <algorithm>
#include <cstdio>

using namespace DeviceCommand;

namespace {

constexpr int ShutDownTimeoutMs = 15000;

// HOST:PORT, the host an IPv4 or IPv6 address ([::1]:8080) or localhost.
bool parseListen(const QString &text, QHostAddress *address, quint16 *port)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) {
        return false;
    }
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok, 10);
    if (!ok || number > 65535) {
        return false;
    }
    *port = quint16(number);
    *address = host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost)
                                                  : QHostAddress(host);
    return !address->isNull();
}

// The hardware address of the interface that carries address, else of the first running
// interface that has one; zeros for the loopback.
QString macAddressFor(const QHostAddress &address)
{
    const QString none = QStringLiteral("00:00:00:00:00:00");
    if (address.isLoopback()) {
        return none;
    }
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip() == address && !interface.hardwareAddress().isEmpty()) {
                return interface.hardwareAddress();
            }
        }
    }
    for (const QNetworkInterface &interface : interfaces) {
        const QString mac = interface.hardwareAddress();
        if ((interface.flags() & QNetworkInterface::IsRunning) && mac.size() == 17 &&
            !(interface.flags() & QNetworkInterface::IsLoopBack)) {
            return mac;
        }
    }
    return none;
}

} // namespace

int runServe(QStringList args, Failure *failure)
{
    const QString listen =
        CommandLine::takeOption(args, "listen", QStringLiteral("127.0.0.1:8080"), failure);
    const QString token = CommandLine::takeOption(args, "token", QString(), failure);
    const bool allowWrites = args.removeAll(QStringLiteral("--allow-writes")) > 0;
    const QString folder = ioddFolder(args, failure);
    if (failure->code != CommandLine::Success || !noArgumentsLeft(args, failure)) {
        return failure->code;
    }
    QHostAddress address;
    quint16 port = 0;
    if (!parseListen(listen, &address, &port)) {
        return fail(failure, CommandLine::UsageError,
                    "--listen expects HOST:PORT, the host an IP address or localhost");
    }

    QObject catalogueOwner;
    const QList<IODDEntry *> catalogue =
        IODDListModel::readEntries(IODDListModel::listIoddFiles(folder), &catalogueOwner);
    QList<SerialPortDescription> ports = SerialDeviceDiscovery::availablePorts();
    // The same adapters get the same master numbers from one start to the next.
    std::sort(ports.begin(), ports.end(),
              [](const auto &a, const auto &b) { return a.systemLocation < b.systemLocation; });
    SensorFleet fleet;
    for (const SerialPortDescription &serialPort : ports) {
        auto device = std::make_unique<IOLinkSerialDevice>(serialPort);
        if (!device->isIdentified()) {
            CommandLine::printError(serialPort.systemLocation + ": no IO-Link sensor answered");
            continue;
        }
        int matches = 0;
        if (const IODDEntry *entry =
                IODDListModel::findBestEntry(catalogue, device->getProductId(), &matches)) {
            device->setIoddPath(entry->getIODDPath());
        } else {
            CommandLine::printError(serialPort.systemLocation + ": no IODD for " +
                                    device->getProductId() + " in " + folder);
        }
        fleet.add(std::move(device));
    }
    fleet.keepConnected();

    RestApi::Options options;
    options.allowWrites = allowWrites;
    options.token = token.toUtf8();
    options.macAddress = macAddressFor(address);
    RestApi api(&fleet, options);
    HttpServer server(api.serverHandler(), HttpServerLimits(), RestApi::serverAnswers());
    QString error;
    if (!server.listen(address, port, &error)) {
        fleet.shutDown(ShutDownTimeoutMs);
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? '[' + address.toString() + ']'
                             : address.toString();
    CommandLine::printLine(QStringLiteral("http://%1:%2/iolink/v1/").arg(host).arg(server.port()));
    std::fflush(stdout);

    SignalWatcher termination;
    QObject::connect(&termination, &SignalWatcher::terminationRequested, qApp,
                     &QCoreApplication::quit);
    QCoreApplication::exec();
    server.stop();
    fleet.shutDown(ShutDownTimeoutMs);
    return CommandLine::Success;
}
