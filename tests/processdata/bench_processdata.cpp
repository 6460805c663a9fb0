// Decoding speed and heap use of process data frames; run by hand, not under CTest:
//   build/tests/processdata/bench_processdata [CORPUS_FOLDER]
// Prints, for the demo IODD and for the corpus IODD with the most input record items, the time
// per frame and per record item and the heap allocations per frame, with tracing off and on.
// Beside them, in the same run: the yardstick (the items' bits gathered by a plain shift and
// mask into a QVariant) and the decoding alone, without the live value wrappers that listen.

#include "base/logging.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatawrapper.h"
#include "tests/processdata/allocationcounter.h"
#include "tests/processdata/processdatafixture.h"
#include "variables/recorditemwrapper.h"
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

QList<const RecordItemWrapper *> recordItemsOf(const QList<ProcessDataItemWrapper *> &items)
{
    QList<const RecordItemWrapper *> result;
    for (const ProcessDataItemWrapper *item : items) {
        for (const RecordItemWrapper *recordItem : item->getRecordItems()) {
            result << recordItem;
        }
    }
    return result;
}

// The least a decoder can do: the field's octets gathered big-endian, shifted and masked, then
// held in a QVariant as a 32-bit number. Fields of the frame only, no checks, no sign.
struct Yardstick
{
    struct Field
    {
        int last;
        quint32 shift;
        int count;
        quint64 mask;
    };

    explicit Yardstick(const QList<const RecordItemWrapper *> &recordItems, int octets)
    {
        for (const RecordItemWrapper *item : recordItems) {
            const quint32 length = qMax<quint32>(1, qMin<quint32>(item->getBitLength(), 56));
            const quint32 offset = qMin<quint32>(item->getBitOffset(), quint32(octets * 8 - 1));
            Field field;
            field.last = octets - 1 - int(offset / 8);
            field.shift = offset % 8;
            field.count = qMin(field.last + 1, int((field.shift + length + 7) / 8));
            field.mask = (quint64(1) << length) - 1;
            fields.push_back(field);
        }
        values.resize(fields.size());
    }

    void decode(const QByteArray &frame)
    {
        const auto *octets = reinterpret_cast<const quint8 *>(frame.constData());
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field &field = fields[i];
            quint64 bits = 0;
            for (int k = field.count - 1; k >= 0; --k) {
                bits = (bits << 8) | octets[field.last - k];
            }
            values[i] = quint32((bits >> field.shift) & field.mask);
        }
    }

    std::vector<Field> fields;
    std::vector<QVariant> values;
};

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
    const QList<const RecordItemWrapper *> decoders = recordItemsOf(items);
    Yardstick yardstick(decoders, octets);
    const Figures bare =
        measure([&](int i) { yardstick.decode(frames[size_t(i) % frames.size()]); }, 200000);
    std::vector<QVariant> decoded(size_t(decoders.size()));
    const Figures alone = measure(
        [&](int i) {
            const QByteArray &frame = frames[size_t(i) % frames.size()];
            for (int k = 0; k < decoders.size(); ++k) {
                decoded[size_t(k)] = decoders.at(k)->convertIncomingData(frame);
            }
        },
        200000);
    std::printf("  yardstick    shift and mask: %9.1f ns/frame %7.1f ns/record item "
                "%8.2f allocations/frame\n",
                bare.nsPerFrame, recordItems ? bare.nsPerFrame / recordItems : 0.0,
                bare.allocationsPerFrame);
    std::printf("  decoding alone:              %9.1f ns/frame %7.1f ns/record item "
                "%8.2f allocations/frame\n",
                alone.nsPerFrame, recordItems ? alone.nsPerFrame / recordItems : 0.0,
                alone.allocationsPerFrame);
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
