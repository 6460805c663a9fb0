// Load time, retained heap and element-tree size of one IODD with the built-in standard
// definitions, per language. Run by hand, not in CI:
//   build/tests/iodd/bench_ioddload [--benchmark_filter=de] [FILE via PARVELLA_BENCH_IODD]
// Without PARVELLA_BENCH_IODD the largest file of the shared corpus is used.
#include "iodd/iodevicet.h"
#include "iodd/standarddefinitionset.h"
#include "tests/iodd/benchsupport.h"

#include <QFileInfo>
#include <QSet>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

namespace {

using BenchSupport::benchFile;

void countTree(const IOLinkKlasse *object, QSet<const IOLinkKlasse *> *seen)
{
    if (!object || seen->contains(object)) {
        return;
    }
    seen->insert(object);
    for (const ChildSlot *slot : object->childSlots()) {
        for (const IOLinkKlasse *element : slot->elements()) {
            countTree(element, seen);
        }
    }
}

std::unique_ptr<IODeviceT> load(const QString &path, const QString &language)
{
    std::unique_ptr<IODeviceT> document(IODeviceT::loadStandardDefinitions(language));
    document->language = language;
    document->loadDocument(path, IODeviceT::DeviceIodd);
    return document;
}

void loadDocument(benchmark::State &state, const char *language)
{
    const QString path = benchFile();
    std::unique_ptr<IODeviceT> kept;
    for (auto _ : state) {
        kept = load(path, QString::fromLatin1(language));
        benchmark::DoNotOptimize(kept.get());
        kept.reset();
    }

    // Size of what one load keeps, measured on a separate load.
    const size_t before = mallinfo2().uordblks;
    kept = load(path, QString::fromLatin1(language));
    const double retained = double(mallinfo2().uordblks - before);
    QSet<const IOLinkKlasse *> device;
    countTree(kept.get(), &device);
    QSet<const IOLinkKlasse *> standard;
    const StandardDefinitionSet *set = kept->standardSet();
    QList<const IOLinkKlasse *> roots{set->definitions(), set->unitDefinitions()};
    for (const ExternalTextDocumentT *texts : set->definitionTexts() + set->unitDefinitionTexts()) {
        roots.append(texts);
    }
    for (const IOLinkKlasse *root : roots) {
        countTree(root, &standard);
    }
    const double bytes = double(QFileInfo(path).size());
    state.counters["fileKB"] = bytes / 1024;
    state.counters["deviceElements"] = device.size();
    state.counters["standardElements"] = standard.size();
    state.counters["elementsPerKB"] = device.size() / (bytes / 1024);
    state.counters["retainedMB"] = retained / (1024 * 1024);
    state.counters["variables"] = kept->getVariables().size();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMB"] = double(usage.ru_maxrss) / 1024;
    state.SetLabel(QFileInfo(path).fileName().toStdString());
}

} // namespace

BENCHMARK_CAPTURE(loadDocument, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDocument, de, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDocument, fr, "fr")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::run(argc, argv);
}
