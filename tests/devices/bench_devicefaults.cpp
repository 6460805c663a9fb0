// Every fault of the simulated adapter at every phase of a connection, through the program's
// device list and through parvella-device, printed as a Markdown table: the end state, what the
// user is told, the time to it, the longest the UI thread was held and whether the next connect
// works. Figures by hand (it runs for many minutes):
//   build/tests/devices/bench_devicefaults [--program-only | --tool-only] [FAULT...]

#include "faultrun.h"

#include "communication/communicationmetatypes.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1String("\n\n"), QLatin1String(" / "));
    text.replace(QLatin1Char('\n'), QLatin1String(" / "));
    text.replace(QLatin1Char('|'), QLatin1Char('/'));
    return text.left(160);
}

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

struct ToolOutcome
{
    int exitCode = -1;
    QString message;
    qint64 ms = 0;
    bool nextWorks = false;
};

int runTool(const QStringList &args, QString *err, int timeoutMs = 120000)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PARVELLA_SYSTEM_PORTS", "0");
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(PARVELLA_DEVICE_PATH), args);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return -1;
    }
    if (err) {
        *err = QString::fromUtf8(tool.readAllStandardError()).trimmed();
    }
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

ToolOutcome runToolFault(RestartableSensor &sensor, const QString &iodd, const AdapterFault &fault,
                         FaultPhase phase)
{
    const QString port = sensor.linkPath;
    QStringList args;
    int command = 0;
    int lateStartMs = 0;
    switch (phase) {
    case FaultPhase::Sync:
        args = QStringList{"sync", port, iodd};
        command = 0x26;
        lateStartMs = 400;
        break;
    case FaultPhase::Poll:
        args = QStringList{"events", port, "--seconds", "4"};
        command = 0x22;
        lateStartMs = 1500;
        break;
    case FaultPhase::Write:
        args = QStringList{"write", port, "215", "0", "6661756c74"};
        command = 0x24;
        lateStartMs = 0;
        break;
    }
    // Counted faults hold from the start for the phase's requests; the others come once the
    // command is in the phase.
    const bool fromStart = fault.stop == AdapterFault::None && (fault.counted || lateStartMs == 0);
    const auto apply = [&] {
        if (fault.stop != AdapterFault::None) {
            sensor.stop();
            return;
        }
        const uint64_t requests = sensor.sim().getRequestCount();
        sensor.setFaults([&](mavrosim::Faults &faults) {
            fault.change(faults, requests);
            if (fault.counted) {
                faults.onlyCommand = command;
            }
        });
    };
    if (fromStart) {
        apply();
    }
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PARVELLA_SYSTEM_PORTS", "0");
    tool.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    tool.start(QStringLiteral(PARVELLA_DEVICE_PATH), args);
    if (!fromStart) {
        QTest::qWait(lateStartMs);
        apply();
    }
    ToolOutcome outcome;
    if (!tool.waitForFinished(180000)) {
        tool.kill();
        tool.waitForFinished();
    }
    outcome.ms = clock.elapsed();
    outcome.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    const QStringList err =
        QString::fromUtf8(tool.readAllStandardError()).trimmed().split('\n', Qt::SkipEmptyParts);
    outcome.message = err.isEmpty() ? QString() : err.join(' ');
    if (fault.stop == AdapterFault::Kill) {
        outcome.nextWorks = runTool({"identify", port}, nullptr) == 0;
        sensor.start();
    } else {
        if (fault.stop == AdapterFault::KillAndRestart) {
            QTest::qWait(1000);
            sensor.start();
        } else {
            sensor.setFaults([](mavrosim::Faults &faults) { faults = mavrosim::Faults(); });
        }
        outcome.nextWorks = runTool({"identify", port}, nullptr) == 0;
    }
    return outcome;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    registerCommunicationMetaTypes();
    QStringList args = app.arguments().mid(1);
    const bool programOnly = args.removeAll("--program-only") > 0;
    const bool toolOnly = args.removeAll("--tool-only") > 0;
    QTemporaryDir dir;
    if (!copyDemoIodd(dir.filePath("catalogue"))) {
        print("the demo IODD folder is not built");
        return 1;
    }
    const QString iodd = dir.filePath("catalogue/" + demoIoddName());
    QList<AdapterFault> faults = everyAdapterFault();
    if (!args.isEmpty()) {
        faults.erase(std::remove_if(faults.begin(), faults.end(),
                                    [&](const AdapterFault &f) { return !args.contains(f.name); }),
                     faults.end());
    }
    // The program's own messages would drown the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QList<FaultPhase> phases = {FaultPhase::Sync, FaultPhase::Poll, FaultPhase::Write};
    if (!toolOnly) {
        print("Through the program (device list, device, worker):\n");
        print("| fault | phase | end state | message | time to it | UI thread held at most | next "
              "connect |");
        print("|---|---|---|---|---|---|---|");
        for (const AdapterFault &fault : qAsConst(faults)) {
            for (FaultPhase phase : phases) {
                FaultRun run(dir.filePath("catalogue"));
                const FaultOutcome outcome = run.run(fault, phase);
                print(QStringLiteral("| %1 | %2 | %3 | %4 | %5 ms | %6 ms | %7 |")
                          .arg(fault.name, phaseName(phase), outcome.endState,
                               oneLine(outcome.alerts.join(" // ")))
                          .arg(outcome.msToEnd)
                          .arg(outcome.uiLongestGapMs)
                          .arg(outcome.nextConnectWorks ? "yes" : "no"));
            }
        }
    }
    if (!programOnly) {
        print("\nThrough parvella-device (sync, events --seconds 4, write):\n");
        print("| fault | command | exit code | message | time | next identify |");
        print("|---|---|---|---|---|---|");
        for (const AdapterFault &fault : qAsConst(faults)) {
            for (FaultPhase phase : phases) {
                RestartableSensor sensor;
                const ToolOutcome outcome = runToolFault(sensor, iodd, fault, phase);
                const char *command = phase == FaultPhase::Sync   ? "sync"
                                      : phase == FaultPhase::Poll ? "events"
                                                                  : "write";
                print(QStringLiteral("| %1 | %2 | %3 | %4 | %5 ms | %6 |")
                          .arg(fault.name, command)
                          .arg(outcome.exitCode)
                          .arg(oneLine(outcome.message))
                          .arg(outcome.ms)
                          .arg(outcome.nextWorks ? "yes" : "no"));
            }
        }
    }
    return 0;
}
