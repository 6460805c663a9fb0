#include "app/application.h"
#include "app/applicationsettings.h"
#include "app/logging.h"
#include "app/signalwatcher.h"

#include <QDebug>
#include <QDir>
#include <QQuickStyle>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    int exitCode = 0;
    {
        Application app(argc, argv);
        ApplicationSettings *settings = ApplicationSettings::instance();

        QDir dataDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
        if (!dataDir.exists()) {
            qInfo() << "Creating application directory" << dataDir.absolutePath();
            dataDir.mkpath(QStringLiteral("."));
        }
        const QString logPath = dataDir.absoluteFilePath(Logging::logFileName());
        Logging::openLogFile(logPath);
        Logging::installMessageHandler(settings);
        qInfo() << "Log file path:" << logPath;

        SignalWatcher signalWatcher;
        QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, &app,
                         [](int signalNumber) {
                             qInfo() << "Termination signal received:" << signalNumber;
                             QCoreApplication::quit();
                         });

        QQuickStyle::setStyle(QStringLiteral("Material"));
        app.initialize();

        exitCode = app.exec();
        qInfo() << "Application exited with code:" << exitCode;
    }
    return exitCode;
}
