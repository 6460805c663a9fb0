// Building the whole device model (standard definitions, the device IODD, variables, menus and
// process data) side by side with a bare DOM parse of the same bytes, and the heap the model
// keeps, of which the document keeps documentPerFileByte. Run by hand, not in CI:
//   build/tests/devicemodel/bench_devicemodel [FILE via PARVELLA_BENCH_IODD]
// Without PARVELLA_BENCH_IODD every corpus IODD above 100 KB is measured. The two are timed in
// alternating rounds, so that a busy machine slows both alike; ratio is the best model build
// over the best bare parse.
#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "tests/iodd/benchsupport.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr qint64 largeFile = 100 * 1024;
constexpr int rounds = 15;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        BenchSupport::missingInput(path + QStringLiteral(": ") + file.errorString());
    }
    return file.readAll();
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void deviceModel(benchmark::State &state, const QString &path)
{
    const QByteArray bytes = fileBytes(path);
    auto bareParse = [&bytes] {
        QDomDocument dom;
        benchmark::DoNotOptimize(dom.setContent(bytes));
    };
    auto buildModel = [&path] {
        IOLinkWrapper model(IOLinkWrapper::loadDocument(path, QStringLiteral("en")));
        benchmark::DoNotOptimize(&model);
    };
    for (auto _ : state) {
        buildModel();
    }
    double bare = 1e9;
    double model = 1e9;
    for (int i = 0; i < rounds; ++i) {
        bare = std::min(bare, millisecondsOf(bareParse));
        model = std::min(model, millisecondsOf(buildModel));
    }
    // Where the memory goes: the document (element tree and resolved variables), then the
    // wrappers, menus and process data built on it.
    const size_t before = mallinfo2().uordblks;
    std::unique_ptr<IODeviceT> document = IOLinkWrapper::loadDocument(path, "en");
    const double inDocument = double(mallinfo2().uordblks - before);
    auto kept = std::make_unique<IOLinkWrapper>(std::move(document));
    const double retained = double(mallinfo2().uordblks - before);
    state.counters["fileKB"] = double(bytes.size()) / 1024;
    state.counters["bareMs"] = bare;
    state.counters["modelMs"] = model;
    state.counters["ratio"] = model / bare;
    state.counters["retainedMB"] = retained / (1024 * 1024);
    state.counters["retainedPerFileByte"] = retained / double(bytes.size());
    state.counters["documentPerFileByte"] = inDocument / double(bytes.size());
    state.counters["variables"] = kept->getVariableWrappers().size();
}

} // namespace

int main(int argc, char **argv)
{
    const QString given = qEnvironmentVariable("PARVELLA_BENCH_IODD");
    const QStringList files = given.isEmpty() ? BenchSupport::corpusFiles(largeFile)
                                              : QStringList{BenchSupport::benchFile()};
    for (const QString &path : files) {
        benchmark::RegisterBenchmark(QFileInfo(path).fileName().toStdString().c_str(), deviceModel,
                                     path)
            ->Unit(benchmark::kMillisecond);
    }
    return BenchSupport::run(argc, argv);
}
