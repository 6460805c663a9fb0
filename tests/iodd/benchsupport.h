#pragma once

#include "base/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// What the load benchmarks share: the file they measure, a log that keeps to problems and the
// program that runs them.
namespace BenchSupport {

// Stops the benchmark with a message: a figure measured on nothing would look like a result.
[[noreturn]] inline void missingInput(const QString &what)
{
    std::fprintf(stderr, "benchmark input missing: %s\n", qPrintable(what));
    std::exit(2);
}

// The corpus IODDs (every *.xml under the shared folder's iodd-corpus) of more than minBytes,
// smallest first; stops the program when there are none.
inline QStringList corpusFiles(qint64 minBytes = 0)
{
    const QString corpus = QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");
    QList<QPair<qint64, QString>> found;
    QDirIterator it(corpus, {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.size() > minBytes) {
            found.append({info.size(), info.filePath()});
        }
    }
    if (found.isEmpty()) {
        missingInput(QStringLiteral("no IODD of more than %1 octets in %2 "
                                    "(set PARVELLA_BENCH_IODD to a file instead)")
                         .arg(minBytes)
                         .arg(corpus));
    }
    std::sort(found.begin(), found.end());
    QStringList files;
    for (const auto &file : found) {
        files.append(file.second);
    }
    return files;
}

// PARVELLA_BENCH_IODD if set, else the largest file of the shared corpus; stops the program
// when that file cannot be read.
inline QString benchFile()
{
    const QString given = qEnvironmentVariable("PARVELLA_BENCH_IODD");
    const QString path = given.isEmpty() ? corpusFiles().last() : given;
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
        missingInput(path + QStringLiteral(": no readable file"));
    }
    return path;
}

// A message handler that drops the progress lines and prints the rest.
inline void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

// The benchmarks' main: debug lines off, as in the program by default.
inline int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    Logging::setDebugEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
