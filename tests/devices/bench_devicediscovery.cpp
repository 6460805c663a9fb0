// Figures by hand, not a test: how long the device list takes to list N simulated adapters
// (each with the demo sensor, at the simulator's own timing), how long a port without adapter
// (a pseudo-terminal nobody answers on) holds a scan, and what a second scan costs: its time
// and the requests it sends to adapters already identified.
//
//   build/tests/devices/bench_devicediscovery [--paced] [N...]   (default N: 1 8 32)

#include "devices/deviceitem.h"
#include "devices/deviceslistmodel.h"
#include "mavrosim/simulator.h"
#include "tests/devices/silentterminal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the event loop until done() or timeoutMs; the elapsed milliseconds, -1 on time-out.
template<typename Done>
qint64 waitFor(Done done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return -1;
        }
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return clock.elapsed();
}

int identifiedRows(const DevicesListModel &model)
{
    int count = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        count += model.itemAt(row)->isIOLinkDevice() ? 1 : 0;
    }
    return count;
}

struct Round
{
    qint64 firstRowMs = -1;
    qint64 allListedMs = -1;
    qint64 scanEndMs = -1;
};

// One scan from its start: when the first identified row appeared, when all expected did and
// when the scan ended.
Round runScan(DevicesListModel &model, int expected)
{
    Round round;
    QElapsedTimer clock;
    bool started = false;
    const auto connection =
        QObject::connect(&model, &DevicesListModel::scanningChanged, [&] { started = true; });
    clock.start();
    model.startScan();
    const qint64 end = waitFor(
        [&] {
            const int identified = identifiedRows(model);
            if (identified > 0 && round.firstRowMs < 0) {
                round.firstRowMs = clock.elapsed();
            }
            if (identified >= expected && round.allListedMs < 0) {
                round.allListedMs = clock.elapsed();
            }
            return started && !model.isScanning();
        },
        120000);
    round.scanEndMs = end;
    QObject::disconnect(connection);
    return round;
}

uint64_t requestsOf(const std::vector<std::unique_ptr<mavrosim::Simulator>> &simulators)
{
    uint64_t requests = 0;
    for (const auto &simulator : simulators) {
        requests += simulator->getRequestCount();
    }
    return requests;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    QStringList args = app.arguments().mid(1);
    const bool paced = args.removeAll("--paced") > 0;
    QList<int> counts;
    for (const QString &arg : qAsConst(args)) {
        counts << arg.toInt();
    }
    if (counts.isEmpty()) {
        counts = {1, 8, 32};
    }

    mavrosim::Options options;
    options.pacedLine = paced;
    std::string error;
    if (!mavrosim::loadSensorFile(PARVELLA_SOURCE_DIR "/demo/smartsensor.sensor", options.sensor,
                                  error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    std::printf("%-28s %10s %10s %10s %10s %12s\n", "case", "first ms", "all ms", "scan ms",
                "rescan ms", "rescan req");
    const auto runCase = [&](const char *label, int adapters, int silent) {
        std::vector<std::unique_ptr<mavrosim::Simulator>> simulators;
        std::vector<std::unique_ptr<SilentTerminal>> terminals;
        QStringList paths;
        for (int i = 0; i < silent; ++i) {
            terminals.push_back(std::make_unique<SilentTerminal>());
            paths << terminals.back()->path;
        }
        for (int i = 0; i < adapters; ++i) {
            simulators.push_back(std::make_unique<mavrosim::Simulator>(options));
            if (!simulators.back()->start(error)) {
                std::fprintf(stderr, "simulator did not start: %s\n", error.c_str());
                std::exit(1);
            }
            paths << QString::fromStdString(simulators.back()->getDevicePath());
        }
        qputenv("PARVELLA_EXTRA_PORTS", paths.join(':').toLocal8Bit());
        {
            DevicesListModel model(nullptr);
            const Round first = runScan(model, adapters);
            const uint64_t before = requestsOf(simulators);
            const Round second = runScan(model, adapters);
            const uint64_t rescanRequests = requestsOf(simulators) - before;
            std::printf(
                "%-28s %10lld %10lld %10lld %10lld %12llu\n", label,
                static_cast<long long>(first.firstRowMs), static_cast<long long>(first.allListedMs),
                static_cast<long long>(first.scanEndMs), static_cast<long long>(second.scanEndMs),
                static_cast<unsigned long long>(rescanRequests));
            std::fflush(stdout);
        }
        for (auto &simulator : simulators) {
            simulator->stop();
        }
    };
    for (int count : qAsConst(counts)) {
        const QByteArray label = QByteArray::number(count) + " adapters";
        runCase(label.constData(), count, 0);
    }
    runCase("1 adapter + 1 silent port", 1, 1);
    runCase("1 adapter + 4 silent ports", 1, 4);
    return 0;
}
