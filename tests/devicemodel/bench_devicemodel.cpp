// Building the whole device model (standard definitions, the device IODD, variables, menus and
// process data) side by side with a bare DOM parse of the same bytes, and the heap the model
// keeps. Run by hand, not in CI:
//   build/tests/devicemodel/bench_devicemodel [FILE via PARVELLA_BENCH_IODD]
// Without PARVELLA_BENCH_IODD the largest file of the shared corpus is used.
#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "tests/iodd/benchsupport.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

using BenchSupport::benchFile;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void bareParse(benchmark::State &state)
{
    const QByteArray bytes = fileBytes(benchFile());
    for (auto _ : state) {
        QDomDocument dom;
        benchmark::DoNotOptimize(dom.setContent(bytes));
    }
    state.SetLabel(QFileInfo(benchFile()).fileName().toStdString());
}

void deviceModel(benchmark::State &state)
{
    const QString path = benchFile();
    for (auto _ : state) {
        IOLinkWrapper model(IOLinkWrapper::loadDocument(path, QStringLiteral("en")));
        benchmark::DoNotOptimize(&model);
    }
    const size_t before = mallinfo2().uordblks;
    auto kept = std::make_unique<IOLinkWrapper>(IOLinkWrapper::loadDocument(path, "en"));
    const double retained = double(mallinfo2().uordblks - before);
    const double kilobytes = double(QFileInfo(path).size()) / 1024;
    state.counters["fileKB"] = kilobytes;
    state.counters["retainedMB"] = retained / (1024 * 1024);
    state.counters["retainedPerFileByte"] = retained / (kilobytes * 1024);
    state.counters["variables"] = kept->getVariableWrappers().size();
    state.SetLabel(QFileInfo(path).fileName().toStdString());
}

} // namespace

BENCHMARK(bareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(deviceModel)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::run(argc, argv);
}
