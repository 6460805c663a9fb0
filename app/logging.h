#pragma once

#include <QString>
#include <QtGlobal>

class ApplicationSettings;

// The program's log file and the message handler that writes every message of every thread
// into it, one flushed line each.
namespace Logging {

QString logFileName();

// Replaces the previous run's file at filePath and opens it for writing. When that fails the
// reason is logged as a warning and messages reach only the previous handler.
bool openLogFile(const QString &filePath);
QString logFilePath();
void closeLogFile();

// Installs messageHandler, keeping the handler installed before it to pass every message on.
// Debug messages are dropped while the settings' debugEnabled flag is off.
void installMessageHandler(const ApplicationSettings *settings);
void uninstallMessageHandler();

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace Logging
