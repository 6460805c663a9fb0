#include "app/application.h"
#include "app/logcategory.h"
#include "app/programhelp.h"
#include "app/telegramtrace.h"
#include "base/applicationsettings.h"
#include "base/logging.h"
#include "base/signalwatcher.h"
#include "base/workerthreads.h"

#include <QDebug>
#include <QDir>
#include <QQuickStyle>
#include <QStandardPaths>

namespace {

// Closing the window or a termination signal ends the program within 2 s, however an adapter
// behaves: the tear-down of the window takes its part, and the links that can still be closed
// in this time are closed.
constexpr int WorkerWaitAtExitMs = 1000;

} // namespace

int main(int argc, char *argv[])
{
    // Answered before the application object exists, so that they need no display.
    if (const std::optional<int> answered = ProgramHelp::answer(argc, argv)) {
        return *answered;
    }
    int exitCode = 0;
    {
        Application app(argc, argv);
        // The stored debug setting holds from before the first line is logged.
        Logging::setDebugEnabled(ApplicationSettings::instance()->getDebugEnabled());

        QDir dataDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
        if (!dataDir.exists()) {
            qCInfo(lcApp) << "Creating application directory" << dataDir.absolutePath();
            dataDir.mkpath(QStringLiteral("."));
        }
        const QString logPath = dataDir.absoluteFilePath(Logging::logFileName());
        Logging::openLogFile(logPath);
        Logging::installMessageHandler();
        qCInfo(lcApp) << "Log file path:" << logPath;
        TelegramTrace::begin(ApplicationSettings::instance());

        SignalWatcher signalWatcher;
        QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, &app,
                         [](int signalNumber) {
                             qCInfo(lcApp) << "Termination signal received:" << signalNumber;
                             QCoreApplication::quit();
                         });

        QQuickStyle::setStyle(QStringLiteral("Material"));
        app.initialize();

        exitCode = app.exec();
        qCInfo(lcApp) << "Application exited with code:" << exitCode;
        app.tearDown();
        WorkerThreads::endProcessWhenDone(exitCode, WorkerWaitAtExitMs);
    }
    return exitCode;
}
