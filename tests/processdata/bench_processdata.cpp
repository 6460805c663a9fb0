// Decoding speed and heap use of process data frames; run by hand, not under CTest:
//   build/tests/processdata/bench_processdata [CORPUS_FOLDER]
// Prints, for the demo IODD and for the corpus IODD with the most input record items, the time
// per frame and per record item and the heap allocations per frame, with tracing off and on.

#include "base/logging.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatawrapper.h"
#include "tests/processdata/allocationcounter.h"
#include "tests/processdata/processdatafixture.h"
#include "variables/variablewrapper.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void dropEverything(QtMsgType, const QMessageLogContext &, const QString &) {}

QList<ProcessDataItemWrapper *> inputs(const IOLinkWrapper &model)
{
    QList<ProcessDataItemWrapper *> result;
    for (const ProcessDataWrapper *processData : model.getProcessDataWrappers()) {
        for (ProcessDataItemWrapper *item : processData->getItems()) {
            if (!item->isOutput()) {
                result << item;
            }
        }
    }
    return result;
}

int recordItemCount(const QList<ProcessDataItemWrapper *> &items)
{
    int count = 0;
    for (const ProcessDataItemWrapper *item : items) {
        count += item->getRecordItems().size();
    }
    return count;
}

std::unique_ptr<IOLinkWrapper> load(const QString &path)
{
    const QtMessageHandler previous = qInstallMessageHandler(dropEverything);
    auto model = ProcessDataFixture::loadModel(path);
    qInstallMessageHandler(previous);
    return model;
}

// One frame: every input item of the IODD decodes it, whatever its condition says.
void decodeAll(const QList<ProcessDataItemWrapper *> &items, const QByteArray &frame)
{
    for (ProcessDataItemWrapper *item : items) {
        item->setData(frame, 20);
    }
}

struct Figures
{
    double nsPerFrame;
    double allocationsPerFrame;
};

template<typename Decode>
Figures measure(Decode decode, int frames)
{
    std::vector<double> runs;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < frames; ++i) {
            decode(i);
        }
        runs.push_back(double(timer.nsecsElapsed()) / frames);
    }
    std::sort(runs.begin(), runs.end());
    AllocationCounter::start();
    const int counted = qMin(frames, 1000);
    for (int i = 0; i < counted; ++i) {
        decode(i);
    }
    const double allocations = double(AllocationCounter::stop()) / counted;
    return {runs[runs.size() / 2], allocations};
}

void report(const QString &name, const IOLinkWrapper &model, bool conditioned)
{
    const QList<ProcessDataItemWrapper *> items = inputs(model);
    const int recordItems = recordItemCount(items);
    int octets = 1;
    for (const ProcessDataItemWrapper *item : items) {
        octets = qMax(octets, int((item->getBitLength() + 7) / 8));
    }
    std::vector<QByteArray> frames(64, QByteArray(octets, '\0'));
    for (QByteArray &frame : frames) {
        for (char &octet : frame) {
            octet = char(QRandomGenerator::global()->bounded(256));
        }
    }

    std::printf("%s: %d input(s), %d record item(s), frames of %d octets\n", qPrintable(name),
                items.size(), recordItems, octets);
    for (const bool trace : {false, true}) {
        Logging::setDebugEnabled(trace);
        const QtMessageHandler previous = qInstallMessageHandler(dropEverything);
        const int count = trace ? 2000 : 200000;
        const Figures all =
            measure([&](int i) { decodeAll(items, frames[size_t(i) % frames.size()]); }, count);
        Figures handler{0, 0};
        int decodedItems = 0;
        if (conditioned) {
            // The handler's path: every process data wrapper, decoding only where it applies.
            for (const ProcessDataWrapper *processData : model.getProcessDataWrappers()) {
                if (!processData->getCondition() ||
                    processData->getItems().last()->conditionApplies()) {
                    for (const ProcessDataItemWrapper *item : processData->getItems()) {
                        decodedItems += item->isOutput() ? 0 : item->getRecordItems().size();
                    }
                }
            }
            handler = measure(
                [&](int i) {
                    for (ProcessDataWrapper *processData : model.getProcessDataWrappers()) {
                        processData->setData(frames[size_t(i) % frames.size()], 20);
                    }
                },
                count);
        }
        qInstallMessageHandler(previous);
        std::printf("  tracing %-3s  every input: %9.1f ns/frame %7.1f ns/record item "
                    "%8.2f allocations/frame\n",
                    trace ? "on" : "off", all.nsPerFrame,
                    recordItems ? all.nsPerFrame / recordItems : 0.0, all.allocationsPerFrame);
        if (conditioned) {
            std::printf("               as the handler (%d record items apply): %9.1f ns/frame "
                        "%8.2f allocations/frame\n",
                        decodedItems, handler.nsPerFrame, handler.allocationsPerFrame);
        }
    }
    Logging::setDebugEnabled(false);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Logging::setDebugEnabled(false);
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");

    auto demo =
        load(QStringLiteral(PARVELLA_SOURCE_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml"));
    if (!demo) {
        std::fprintf(stderr, "cannot load the demo IODD\n");
        return 1;
    }
    demo->findVariableWrapper(QStringLiteral("V_ProcessDataMapping"))
        ->setDataFromDevice(0, QByteArray(1, '\1'));
    report(QStringLiteral("demo IODD (V_ProcessDataMapping 1)"), *demo, true);

    QString largestPath;
    int largest = -1;
    QDirIterator it(corpus, {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (auto model = load(path)) {
            const int count = recordItemCount(inputs(*model));
            if (count > largest) {
                largest = count;
                largestPath = path;
            }
        }
    }
    if (largestPath.isEmpty()) {
        std::fprintf(stderr, "benchmark input missing: no corpus IODD in %s\n", qPrintable(corpus));
        return 2;
    }
    auto model = load(largestPath);
    report(QFileInfo(largestPath).fileName(), *model, false);
    return 0;
}
