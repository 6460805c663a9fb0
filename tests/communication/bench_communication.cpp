// Figures for the report, by hand: build/tests/communication/bench_communication
//
// ISDU reads and writes of 16 bytes, status polls and the synchronisation reads of the demo
// IODD, through the real communication handler on its worker thread, against the simulated
// adapter pacing its bytes at the real line rate. Each time is set against the line limit of
// the bytes exchanged (10 bits a byte at 115200 baud) plus the simulated sensor's busy time.

#include "devicemodel/iolinkwrapper.h"
#include "tests/communication/handlerfixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

constexpr double ByteMs = 10.0 * 1000.0 / 115200.0;
constexpr int SensorBusyMs = 5;

struct Figure
{
    double ms = 0;
    double lineMs = 0;
    double busyMs = 0;
};

void print(const char *what, int count, const Figure &total)
{
    const double limit = total.lineMs + total.busyMs;
    std::printf("%-34s %5d x  %8.2f ms each   line limit %7.2f ms + busy %5.2f ms   "
                "ratio %5.2f\n",
                what, count, total.ms / count, total.lineMs / count, total.busyMs / count,
                total.ms / limit);
}

uint64_t bytesExchanged(mavrosim::Simulator &sim)
{
    return sim.getBytesReceived() + sim.getBytesSent();
}

// Runs make() count times, one task at a time, timing each from hand-over to its finished.
Figure measure(HandlerRig &rig, int count, int isduPerTask,
               const std::function<CommunicationTask *()> &make)
{
    Figure figure;
    for (int i = 0; i < count; ++i) {
        CommunicationTask *task = make();
        QEventLoop loop;
        bool success = false;
        QObject::connect(task, &CommunicationTask::finished, &loop, [&](bool ok) {
            success = ok;
            loop.quit();
        });
        const uint64_t before = bytesExchanged(rig.sim());
        QElapsedTimer clock;
        clock.start();
        rig.add(task);
        loop.exec();
        figure.ms += clock.nsecsElapsed() / 1e6;
        figure.lineMs += (bytesExchanged(rig.sim()) - before) * ByteMs;
        figure.busyMs += isduPerTask * SensorBusyMs;
        if (!success) {
            std::fprintf(stderr, "a task failed\n");
        }
    }
    return figure;
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);

    const QString demo =
        QStringLiteral(PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");
    IOLinkWrapper model(demo, "en");

    mavrosim::Options options = sensorOptions();
    options.pacedLine = true;
    options.adapter.isduBusyMs = SensorBusyMs;
    addSensorEntries(model, options.sensor);
    HandlerRig rig(90, true, options);
    if (!rig.isReady()) {
        std::fprintf(stderr, "the simulated adapter did not connect\n");
        return 1;
    }
    SensorVariables variables;
    VariableWrapper *block = variables("V_Block");
    const QByteArray payload = QByteArray::fromHex("ffeeddccbbaa99887766554433221100");

    print("ISDU read of 16 bytes", 20, measure(rig, 20, 1, [&] {
              return new CommunicationTask(block, 0, CommunicationTask::Read);
          }));
    print("ISDU write of 16 bytes", 20, measure(rig, 20, 1, [&] {
              return new CommunicationTask(block, 0, CommunicationTask::Write, payload);
          }));
    print("status poll", 50, measure(rig, 50, 0, [] {
              return new CommunicationTask(CommunicationTask::ReadProcessData);
          }));

    // The synchronisation of the demo IODD, all reads handed over at once as the device does.
    QObject::connect(&model, &IOLinkWrapper::newCommunicationTask, rig.handler,
                     &CommunicationHandler::addTask);
    QEventLoop loop;
    QObject::connect(&model, &IOLinkWrapper::syncTasksFinished, &loop, &QEventLoop::quit);
    const uint64_t before = bytesExchanged(rig.sim());
    QElapsedTimer clock;
    clock.start();
    model.syncReferencedVariables();
    const int reads = model.getSyncTasksTotal();
    loop.exec();
    Figure sync;
    sync.ms = clock.nsecsElapsed() / 1e6;
    sync.lineMs = (bytesExchanged(rig.sim()) - before) * ByteMs;
    sync.busyMs = reads * SensorBusyMs;
    std::printf("demo IODD synchronisation: %d reads in %.1f ms\n", reads, sync.ms);
    print("  per synchronisation read", reads, sync);
    return 0;
}
