// What the hostile IODDs of hostileiodds.h cost: the time and the peak memory of parvella-iodd
// show, menus and sensorfile, of the program's catalogue scan over a folder holding one, and of
// a connect of the program to a simulated sensor made from it; with the longest time the UI
// thread went without turning. Each measurement runs in a process of its own, so that its
// peak memory is its own. Figures by hand:
//   build/tests/tools/bench_hostileiodd

#include "tests/devices/uiwatch.h"
#include "tests/tools/hostileiodds.h"

#include "catalogue/ioddlistmodel.h"
#include "communication/communicationmetatypes.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/deviceitem.h"
#include "devices/deviceslistmodel.h"
#include "devices/iolinkdevice.h"
#include "devices/serialportregistry.h"
#include "mavrosim/sensor.h"
#include "mavrosim/simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

struct Measured
{
    int exitCode = -1;
    qint64 ms = 0;
    long peakKb = 0;
    QByteArray out;
};

// Runs the program to its end, its standard output into a file, and takes its own peak memory.
Measured measure(const QString &program, const QStringList &args, const QString &outFile)
{
    QList<QByteArray> storage{program.toLocal8Bit()};
    for (const QString &arg : args) {
        storage << arg.toLocal8Bit();
    }
    std::vector<char *> argv;
    for (QByteArray &arg : storage) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = outFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    Measured measured;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        return measured;
    }
    int status = 0;
    rusage usage = {};
    wait4(pid, &status, 0, &usage);
    measured.ms = clock.elapsed();
    measured.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measured.peakKb = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    QFile file(outFile);
    if (file.open(QIODevice::ReadOnly)) {
        measured.out = file.readAll();
    }
    return measured;
}

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// In the child: the catalogue's scan of the folder.
int scanFolder(const QString &folder)
{
    UiWatch watch;
    QElapsedTimer clock;
    clock.start();
    IODDListModel catalogue(folder);
    const bool ended = QTest::qWaitFor([&] { return !catalogue.isScanning(); }, 600000);
    std::printf("%lld %lld %d\n", clock.elapsed(), watch.longestGapMs(),
                ended ? catalogue.getCount() : -1);
    return 0;
}

// In the child: a connect of the program to the simulated sensor of the sensor file, until
// the model is built and the sensor connected, or 120 s.
int connectSensor(const QString &folder, const QString &sensorFile)
{
    registerCommunicationMetaTypes();
    mavrosim::Options options;
    options.adapter.portDelayMs = 20;
    options.adapter.isduBusyMs = 5;
    std::string error;
    if (!mavrosim::loadSensorFile(sensorFile.toStdString(), options.sensor, error)) {
        std::printf("-1 -1 -1 no sensor: %s\n", error.c_str());
        return 0;
    }
    mavrosim::Simulator simulator(std::move(options));
    if (!simulator.start(error)) {
        return 1;
    }
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    qputenv("PARVELLA_EXTRA_PORTS", simulator.getDevicePath().c_str());
    IODDListModel catalogue(folder);
    QTest::qWaitFor([&] { return !catalogue.isScanning(); }, 60000);
    DevicesListModel model(&catalogue);
    QSignalSpy scanning(&model, &DevicesListModel::scanningChanged);
    model.startScan();
    QTest::qWaitFor([&] { return scanning.count() >= 2 && !model.isScanning(); }, 60000);
    if (model.rowCount() != 1) {
        std::printf("-1 -1 -1 no row\n");
        return 0;
    }
    IOLinkDevice *device = model.itemAt(0)->getDevice();
    UiWatch watch;
    QElapsedTimer clock;
    clock.start();
    qint64 builtMs = -1;
    QObject::connect(device, &IOLinkDevice::ioLinkWrapperChanged, device, [&] {
        if (device->getIOLinkWrapper() && builtMs < 0) {
            builtMs = clock.elapsed();
        }
    });
    model.connectToDevice(0);
    QTest::qWaitFor(
        [&] { return device->getState() == "connected" || device->getState() == "notConnected"; },
        120000);
    std::printf("%lld %lld %lld %s\n", builtMs, clock.elapsed(), watch.longestGapMs(),
                qPrintable(device->getState()));
    model.disconnectCurrentDevice();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == "--scan") {
        return scanFolder(args.at(2));
    }
    if (args.size() == 4 && args.at(1) == "--connect") {
        return connectSensor(args.at(2), args.at(3));
    }
    if (demoIoddText().isEmpty()) {
        print("the demo IODD folder is not built");
        return 1;
    }
    QTemporaryDir dir;
    const QString tool = QStringLiteral(PARVELLA_IODD_PATH);
    const QString self = app.applicationFilePath();
    print("| IODD | show | menus | sensorfile | catalogue scan | connect in the program |");
    print("|---|---|---|---|---|---|");
    QList<QPair<QString, QByteArray>> iodds = hostileIodds();
    iodds.prepend({QStringLiteral("demo (as it is)"), demoIoddText()});
    for (const auto &iodd : qAsConst(iodds)) {
        const QString folder = dir.filePath(QString(iodd.first).replace(' ', '-'));
        QDir().mkpath(folder);
        const QString path = folder + "/iodd.xml";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(iodd.second);
        file.close();
        const QString out = dir.filePath("out.txt");
        QStringList cells{
            QStringLiteral("%1 (%2 kB)").arg(iodd.first).arg(iodd.second.size() / 1024)};
        for (const char *command : {"show", "menus"}) {
            const Measured run = measure(tool, {command, path}, out);
            cells << QStringLiteral("exit %1, %2 ms, %3 MB")
                         .arg(run.exitCode)
                         .arg(run.ms)
                         .arg(run.peakKb / 1024);
        }
        const QString sensorFile = dir.filePath("sensor.txt");
        QFile::remove(sensorFile);
        const Measured sensor = measure(tool, {"sensorfile", path, "--out", sensorFile}, out);
        cells << QStringLiteral("exit %1, %2 ms, %3 MB, file %4 kB")
                     .arg(sensor.exitCode)
                     .arg(sensor.ms)
                     .arg(sensor.peakKb / 1024)
                     .arg(QFileInfo(sensorFile).size() / 1024);
        const Measured scan = measure(self, {"--scan", folder}, out);
        const QStringList scanned = QString::fromLatin1(scan.out).split(' ');
        cells << QStringLiteral("%1 ms, UI held at most %2 ms, %3 MB, %4 listed")
                     .arg(scanned.value(0), scanned.value(1))
                     .arg(scan.peakKb / 1024)
                     .arg(scanned.value(2).trimmed());
        // The sensor made from this IODD, or the demo sensor where the simulator cannot play
        // it (or there is no sensor file).
        const QString demoSensor = QStringLiteral(PARVELLA_SOURCE_DIR "/demo/smartsensor.sensor");
        Measured connect;
        QStringList connected{"-1", "-1", "-1", "no"};
        if (sensor.exitCode == 0) {
            connect = measure(self, {"--connect", folder, sensorFile}, out);
            connected = QString::fromLatin1(connect.out).trimmed().split(' ');
        }
        QString stand;
        if (connected.value(3) == "no") {
            stand = QStringLiteral("(demo sensor) ");
            connect = measure(self, {"--connect", folder, demoSensor}, out);
            connected = QString::fromLatin1(connect.out).trimmed().split(' ');
        }
        cells << stand + QStringLiteral("model built in %1 ms, %2 after %3 ms, UI held at most %4 "
                                        "ms, %5 MB")
                             .arg(connected.value(0), connected.value(3), connected.value(1),
                                  connected.value(2))
                             .arg(connect.peakKb / 1024);
        print("| " + cells.join(" | ") + " |");
    }
    return 0;
}
