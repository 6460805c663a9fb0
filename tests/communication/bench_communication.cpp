// Figures for the report, by hand: build/tests/communication/bench_communication
//
// ISDU reads and writes of 16 bytes, status polls and the synchronisation reads of the demo
// IODD and of the three largest corpus IODDs (their sensors made by parvella-iodd sensorfile),
// through the real communication handler on its worker thread, against the simulated adapter
// pacing its bytes at the real line rate. Each time is set against the line limit of the bytes
// exchanged (10 bits a byte at 115200 baud) plus the simulated sensor's busy time. Without the
// corpus it stops with exit code 2.

#include "devicemodel/iolinkwrapper.h"
#include "tests/communication/handlerfixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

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

// The synchronisation of model, all reads handed over at once as the device does.
Figure synchronise(IOLinkWrapper &model, HandlerRig &rig, int *reads)
{
    const QMetaObject::Connection hand = QObject::connect(
        &model, &IOLinkWrapper::newCommunicationTask, rig.handler, &CommunicationHandler::addTask);
    QEventLoop loop;
    QObject::connect(&model, &IOLinkWrapper::syncTasksFinished, &loop, &QEventLoop::quit);
    const uint64_t before = bytesExchanged(rig.sim());
    QElapsedTimer clock;
    clock.start();
    model.syncReferencedVariables();
    *reads = model.getSyncTasksTotal();
    loop.exec();
    Figure sync;
    sync.ms = clock.nsecsElapsed() / 1e6;
    sync.lineMs = (bytesExchanged(rig.sim()) - before) * ByteMs;
    sync.busyMs = *reads * SensorBusyMs;
    QObject::disconnect(hand);
    return sync;
}

void printSync(const QString &name, int reads, const Figure &sync)
{
    std::printf("%s synchronisation: %d reads in %.1f ms, line time %.1f ms, sensor time %.1f ms, "
                "ratio %.2f\n",
                qPrintable(name), reads, sync.ms, sync.lineMs, sync.busyMs,
                sync.ms / (sync.lineMs + sync.busyMs));
    print("  per synchronisation read", qMax(1, reads), sync);
}

// The three largest IODDs of the shared corpus, largest first.
QStringList largestCorpusFiles()
{
    QList<QPair<qint64, QString>> found;
    QDirIterator it(QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus"), {"*.xml"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        found.append({info.size(), info.filePath()});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a > b; });
    QStringList files;
    for (int i = 0; i < qMin(3, found.size()); ++i) {
        files.append(found.at(i).second);
    }
    return files;
}

// The sensor parvella-iodd sensorfile makes of path, paced at the line rate; false with the
// reason in error.
bool corpusSensor(const QString &path, mavrosim::Options *options, QString *error)
{
    QTemporaryDir dir;
    const QString sensorFile = dir.filePath(QStringLiteral("sensor.txt"));
    QProcess tool;
    tool.start(QStringLiteral(PARVELLA_IODD_PATH),
               {QStringLiteral("sensorfile"), path, QStringLiteral("--out"), sensorFile});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        *error = QStringLiteral("parvella-iodd sensorfile failed: ") +
                 QString::fromLocal8Bit(tool.readAllStandardError());
        return false;
    }
    *options = quickOptions();
    options->sensor = mavrosim::SensorConfig();
    std::string why;
    if (!mavrosim::loadSensorFile(sensorFile.toStdString(), options->sensor, why)) {
        *error = QString::fromStdString(why);
        return false;
    }
    options->pacedLine = true;
    options->adapter.isduBusyMs = SensorBusyMs;
    return true;
}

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

    int reads = 0;
    printSync(QStringLiteral("demo IODD"), reads, synchronise(model, rig, &reads));

    const QStringList corpus = largestCorpusFiles();
    if (corpus.isEmpty()) {
        std::fprintf(stderr, "benchmark input missing: no IODD in %s/iodd-corpus\n",
                     PARVELLA_SHARED_DIR);
        return 2;
    }
    uint8_t port = 91;
    for (const QString &path : corpus) {
        mavrosim::Options corpusOptions;
        QString error;
        if (!corpusSensor(path, &corpusOptions, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        HandlerRig corpusRig(port++, true, corpusOptions);
        if (!corpusRig.isReady()) {
            std::fprintf(stderr, "the simulated adapter did not connect\n");
            return 1;
        }
        IOLinkWrapper corpusModel(path, "en");
        int corpusReads = 0;
        const Figure sync = synchronise(corpusModel, corpusRig, &corpusReads);
        printSync(QFileInfo(path).fileName(), corpusReads, sync);
    }
    return 0;
}
