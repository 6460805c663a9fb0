// Memory and time of recording process data; run by hand, not under CTest:
//   build/tests/processdata/bench_recording [MINUTES]
// Hands the demo IODD's process data to the handler as the device does while connected, with a
// frame every 20 ms of simulated time (MINUTES of it, 60 by default, as fast as it goes), keeps
// the chart window and streams a recording to a file, and prints at intervals the points kept,
// the rows in the file, the heap in use and the resident size, then the time per frame.

#include "base/logging.h"
#include "processdata/processdatahandler.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "tests/benchmemory.h"
#include "tests/processdata/processdatafixture.h"
#include "variables/variablewrapper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

namespace {

constexpr qint64 frameMs = 20;

void dropEverything(QtMsgType, const QMessageLogContext &, const QString &) {}

int pointsKept(const IOLinkWrapper &model)
{
    int points = 0;
    for (const ProcessDataRefWrapper *ref : model.getProcessDataRefWrappers()) {
        for (const ProcessDataRecordItemInfoWrapper *info : ref->getInfos()) {
            points += info->getPointCount();
        }
    }
    return points;
}

// The demo sensor's 24-bit process value ramps up; the three switching bits below it count.
QByteArray frameAt(qint64 frame)
{
    const quint32 word = (quint32(frame % 2000) << 8) | quint32(frame & 7);
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[3 - i] = char((word >> (8 * i)) & 0xff);
    }
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 minutes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 60;
    const QtMessageHandler previous = qInstallMessageHandler(dropEverything);
    Logging::setDebugEnabled(false);
    const std::unique_ptr<IOLinkWrapper> loaded = ProcessDataFixture::loadModel(
        QStringLiteral(PARVELLA_SOURCE_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml"));
    if (!loaded) {
        qInstallMessageHandler(previous);
        std::fprintf(stderr, "cannot load the demo IODD\n");
        return 1;
    }
    IOLinkWrapper &model = *loaded;
    model.findVariableWrapper(QStringLiteral("V_ProcessDataMapping"))
        ->setDataFromDevice(0, QByteArray::fromHex("01"));
    ProcessDataHandler handler;
    handler.setProcessDataWrappers(model.getProcessDataWrappers());
    handler.setProcessDataRefs(model.getProcessDataRefWrappers());
    handler.start();
    QTemporaryDir dir;
    if (!handler.startRecording(QUrl::fromLocalFile(dir.filePath("hour.csv")))) {
        qInstallMessageHandler(previous);
        std::fprintf(stderr, "cannot record\n");
        return 1;
    }
    const qint64 startNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();

    const qint64 frames = minutes * 60 * 1000 / frameMs;
    const qint64 heapBefore = BenchMemory::heapInUse();
    std::printf("demo IODD, mapping 1, a frame every %lld ms for %lld simulated minutes\n", frameMs,
                minutes);
    std::printf("%10s %10s %10s %14s %12s\n", "minutes", "points", "rows", "heap delta B",
                "RSS KiB");
    std::printf("%10.1f %10d %10.0f %14lld %12lld\n", 0.0, pointsKept(model), 0.0, 0ll,
                BenchMemory::residentKiB());
    QElapsedTimer clock;
    clock.start();
    for (qint64 frame = 0; frame < frames; ++frame) {
        // As the device hands a frame over, stamped at simulated 20 ms intervals.
        handler.onProcessDataReceived(frameAt(frame), startNs + frame * frameMs * 1000000);
        const qint64 simulatedMs = (frame + 1) * frameMs;
        if (simulatedMs % (5 * 60 * 1000) == 0 || simulatedMs == 30000 || simulatedMs == 60000) {
            std::printf("%10.1f %10d %10.0f %14lld %12lld\n", simulatedMs / 60000.0,
                        pointsKept(model), handler.getRecordedRows(),
                        BenchMemory::heapInUse() - heapBefore, BenchMemory::residentKiB());
        }
    }
    const double nsPerFrame = double(clock.nsecsElapsed()) / double(frames);
    handler.stopRecording();
    QFile file(dir.filePath("hour.csv"));
    file.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = file.readAll().split('\n');
    std::printf("%.0f ns per frame (decoding, chart window, recording, output frame)\n",
                nsPerFrame);
    std::printf("file: %d lines (header, %lld rows, end mark), first row at %s ms, last at %s "
                "ms\n",
                int(lines.size() - 1), static_cast<long long>(handler.getRecordedRows()),
                lines.value(1).split(';').value(1).trimmed().constData(),
                lines.value(lines.size() - 3).split(';').value(1).trimmed().constData());
    std::printf("export text of the window: %d characters\n", handler.getExportText().size());
    qInstallMessageHandler(previous);
    return 0;
}
