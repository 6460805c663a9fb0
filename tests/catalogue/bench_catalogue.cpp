// The catalogue scan of a search folder beside its yardsticks, measured in the same run: a full
// DOM parse of the same files and a plain read of their bytes (what cat does). Run by hand, not
// in CI:
//   build/tests/catalogue/bench_catalogue FOLDER...
// For each folder: the files the scan reads, the best of five alternating rounds of each, and
// the ratios. tests/catalogue/catalogue-benchmark.sh lays out the corpus for it.
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int rounds = 5;

void dropProgress(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void measure(const QString &folder)
{
    const QFileInfoList files = IODDListModel::listIoddFiles(folder);
    if (files.isEmpty()) {
        std::fprintf(stderr, "benchmark input missing: no IODD file in %s\n", qPrintable(folder));
        std::exit(2);
    }
    qint64 bytes = 0;
    for (const QFileInfo &file : files) {
        bytes += file.size();
    }
    int entries = 0;
    int pictures = 0;
    auto scan = [&] {
        QObject owner;
        const QList<IODDEntry *> read =
            IODDListModel::readEntries(IODDListModel::listIoddFiles(folder), &owner);
        entries = read.size();
        pictures = 0;
        for (const IODDEntry *entry : read) {
            pictures += entry->getVariantIcons().size() + entry->getVariantSymbols().size() +
                        (entry->getVendorLogoFilePath().isEmpty() ? 0 : 1);
        }
    };
    auto domParse = [&] {
        for (const QFileInfo &info : files) {
            QFile file(info.absoluteFilePath());
            QDomDocument document;
            if (file.open(QIODevice::ReadOnly)) {
                document.setContent(&file);
            }
        }
    };
    auto readBytes = [&] {
        for (const QFileInfo &info : files) {
            QFile file(info.absoluteFilePath());
            if (file.open(QIODevice::ReadOnly)) {
                file.readAll();
            }
        }
    };
    double scanned = 1e9;
    double parsed = 1e9;
    double read = 1e9;
    for (int round = 0; round < rounds; ++round) {
        scanned = std::min(scanned, secondsOf(scan));
        parsed = std::min(parsed, secondsOf(domParse));
        read = std::min(read, secondsOf(readBytes));
    }
    std::printf("%s: %d files (%.1f MB), %d entries, %d pictures\n", qPrintable(folder),
                int(files.size()), double(bytes) / 1e6, entries, pictures);
    std::printf("  catalogue scan %.3f s, DOM parse %.3f s, read of the bytes %.3f s: "
                "%.1f times as fast as the DOM parse, %.2f times the read\n",
                scanned, parsed, read, parsed / scanned, scanned / read);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropProgress);
    if (argc < 2) {
        std::fprintf(stderr, "benchmark input missing: usage: bench_catalogue FOLDER...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        measure(QString::fromLocal8Bit(argv[i]));
    }
    return 0;
}
