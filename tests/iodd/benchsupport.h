#pragma once

#include "base/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <cstdio>

// What the load benchmarks share: the file they measure, a log that keeps to problems and the
// program that runs them.
namespace BenchSupport {

// PARVELLA_BENCH_IODD if set, else the largest file of the shared corpus.
inline QString benchFile()
{
    const QString given = qEnvironmentVariable("PARVELLA_BENCH_IODD");
    if (!given.isEmpty()) {
        return given;
    }
    QString largest;
    qint64 size = -1;
    QDirIterator it(QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus"), {"*.xml"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.size() > size) {
            size = info.size();
            largest = info.filePath();
        }
    }
    return largest;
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
