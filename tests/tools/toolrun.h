#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// One run of parvella-iodd: its exit code (-1 when it did not finish normally) and output.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolRun runTool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(PARVELLA_IODD_PATH), args);
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
