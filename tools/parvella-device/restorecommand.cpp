#include "devicecommands.h"

#include "commandsupport.h"

#include "parametersets/keptsets.h"
#include "parametersets/parameterset.h"
#include "parametersets/parametersetrestore.h"

#include <QStandardPaths>

#include <memory>
#include <vector>

using namespace DeviceCommand;

namespace {

// One port of a restore: its device and its job, or why it could not be connected.
struct PortRestore
{
    SerialPortDescription port;
    std::unique_ptr<ConnectedDevice> connected;
    std::unique_ptr<ParameterSetRestore> restore;
    QString error;
    bool asked = false;
};

} // namespace

int runRestore(QStringList args, Failure *failure)
{
    RestoreOptions options;
    options.dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    options.acceptOtherRevision = args.removeAll(QStringLiteral("--force-revision")) > 0;
    if (args.size() < 3) {
        return fail(failure, CommandLine::UsageError,
                    QStringLiteral("expects PORT... (one or more), IODD and FILE"));
    }
    const QString file = args.takeLast();
    QStringList ioddArgs{args.takeLast()};
    QString iodd;
    if (!takeIodd(ioddArgs, &iodd, failure)) {
        return failure->code;
    }
    std::vector<PortRestore> ports;
    while (!args.isEmpty()) {
        PortRestore port;
        if (!takePort(args, &port.port, failure)) {
            return failure->code;
        }
        ports.push_back(std::move(port));
    }
    ParameterSet set;
    QString error;
    if (!ParameterSet::load(file, &set, &error)) {
        return fail(failure, CommandLine::UnreadableInput, error);
    }
    // The program's own data folder, where it keeps the sets from before its restores.
    options.keepFolder =
        KeptSets::folder(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));

    // Connected one after another (each port is identified on its own), restored side by side.
    for (PortRestore &port : ports) {
        port.connected = std::make_unique<ConnectedDevice>(port.port, iodd);
        if (!port.connected->connect(&port.error)) {
            continue;
        }
        port.restore =
            std::make_unique<ParameterSetRestore>(port.connected->device.get(), set, options);
        ParameterSetRestore *restore = port.restore.get();
        bool *asked = &port.asked;
        // Without --force-revision a file of another revision is not written.
        QObject::connect(restore, &ParameterSetRestore::questionAsked, restore, [restore, asked] {
            *asked = true;
            restore->answer(false);
        });
    }
    QEventLoop loop;
    int running = 0;
    for (PortRestore &port : ports) {
        if (port.restore) {
            ++running;
            QObject::connect(port.restore.get(), &ParameterSetRestore::finished, &loop,
                             [&running, &loop] {
                                 if (--running == 0) {
                                     loop.quit();
                                 }
                             });
            const QString path = port.port.systemLocation;
            QObject::connect(port.restore.get(), &ParameterSetRestore::progress, &loop,
                             [path](int done, int total, const QString &step) {
                                 showProgress(QStringLiteral("restore ") + path, step, done, total);
                             });
            port.restore->start();
        }
    }
    if (running > 0) {
        loop.exec();
    }

    int incomplete = 0;
    QString lastProblem;
    for (const PortRestore &port : ports) {
        ParameterSetReport report;
        if (port.restore) {
            report = port.restore->getReport();
        } else {
            report.port = port.port.systemLocation;
            report.dryRun = options.dryRun;
            report.message = port.error;
        }
        report.port = port.port.systemLocation;
        report.file = file;
        if (port.asked) {
            report.message += QStringLiteral(" --force-revision restores it all the same.");
        }
        printLineJson(report.toJson());
        if (!report.complete) {
            ++incomplete;
            lastProblem = report.port + QStringLiteral(": ") + report.message;
        }
    }
    if (incomplete == 0) {
        return CommandLine::Success;
    }
    return fail(failure, CommandLine::UnreadableInput,
                ports.size() == 1 ? lastProblem
                                  : QStringLiteral("%1 of %2 ports not restored completely; %3")
                                        .arg(incomplete)
                                        .arg(ports.size())
                                        .arg(lastProblem));
}
