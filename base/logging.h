#pragma once

#include <QString>
#include <QtGlobal>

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
// Debug messages are dropped while debug lines are off (setDebugEnabled).
void installMessageHandler();
void uninstallMessageHandler();

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Turns the debug level of every room's logging category ("parvella.*") on or off at once,
// and with it the debug lines that the message handler writes. Safe from any thread: the
// categories are switched by Qt's filter rules, the handler's flag is atomic.
void setDebugEnabled(bool enabled);
bool isDebugEnabled();

// Messages passed on to standard error keep the program's plain texts, without the name of
// the category that raised them.
void usePlainMessagePattern();

} // namespace Logging
