#include "base/logging.h"

#include "base/logcategory.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

#include <atomic>
#include <memory>

namespace {

std::unique_ptr<QFile> logFile;
std::unique_ptr<QTextStream> logStream;
QMutex logMutex;
QtMessageHandler previousHandler = nullptr;
std::atomic<bool> debugLines{false};

// Set while this thread is inside the handler: a message raised meanwhile (by Qt while the
// line is written, or by the previous handler) must neither wait for the mutex this thread
// already holds nor write into the half-written line.
thread_local bool insideHandler = false;

const char *levelTag(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "DBG";
    case QtWarningMsg:
        return "WRN";
    case QtCriticalMsg:
        return "CRT";
    case QtFatalMsg:
        return "FTL";
    case QtInfoMsg:
        return "INF";
    }
    return "???";
}

void passOn(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler) {
        previousHandler(type, context, message);
    }
}

} // namespace

namespace Logging {

QString logFileName()
{
    return QStringLiteral("parvella.log");
}

bool openLogFile(const QString &filePath)
{
    closeLogFile();
    auto file = std::make_unique<QFile>(filePath);
    if (file->exists() && !file->remove()) {
        qCWarning(lcBase) << "Cannot replace the log file" << filePath << ":"
                          << file->errorString();
        return false;
    }
    if (!file->open(QIODevice::Append | QIODevice::Text)) {
        qCWarning(lcBase) << "Cannot open the log file" << filePath << ":" << file->errorString();
        return false;
    }
    QMutexLocker locker(&logMutex);
    logFile = std::move(file);
    logStream = std::make_unique<QTextStream>(logFile.get());
    logStream->setCodec("UTF-8");
    return true;
}

QString logFilePath()
{
    QMutexLocker locker(&logMutex);
    return logFile ? QFileInfo(*logFile).absoluteFilePath() : QString();
}

void closeLogFile()
{
    QMutexLocker locker(&logMutex);
    logStream.reset();
    logFile.reset();
}

void installMessageHandler()
{
    QtMessageHandler prior = qInstallMessageHandler(messageHandler);
    if (prior != messageHandler) {
        previousHandler = prior;
    }
}

void uninstallMessageHandler()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (insideHandler) {
        passOn(type, context, message);
        return;
    }
    insideHandler = true;
    {
        QMutexLocker locker(&logMutex);
        if (type != QtDebugMsg || debugLines.load()) {
            if (logStream) {
                *logStream << QDateTime::currentDateTime().toString(
                                  QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz "))
                           << levelTag(type) << ": " << message << '\n';
                logStream->flush();
            }
            passOn(type, context, message);
        }
    }
    insideHandler = false;
}

void setDebugEnabled(bool enabled)
{
    debugLines.store(enabled);
    QLoggingCategory::setFilterRules(enabled ? QStringLiteral("parvella.*.debug=true")
                                             : QStringLiteral("parvella.*.debug=false"));
}

bool isDebugEnabled()
{
    return debugLines.load();
}

void usePlainMessagePattern()
{
    qSetMessagePattern(QStringLiteral("%{message}"));
}

} // namespace Logging
