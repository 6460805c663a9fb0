#pragma once

#include "commandline.h"

#include <QStringList>

// The commands of parvella-device, one source file each.
int runList(QStringList args, CommandLine::Failure *failure);
int runIdentify(QStringList args, CommandLine::Failure *failure);
int runRead(QStringList args, CommandLine::Failure *failure);
int runWrite(QStringList args, CommandLine::Failure *failure);
int runEvents(QStringList args, CommandLine::Failure *failure);
int runSync(QStringList args, CommandLine::Failure *failure);
int runProcessData(QStringList args, CommandLine::Failure *failure);
int runRecord(QStringList args, CommandLine::Failure *failure);
int runServe(QStringList args, CommandLine::Failure *failure);
int runBackup(QStringList args, CommandLine::Failure *failure);
int runRestore(QStringList args, CommandLine::Failure *failure);
int runCompare(QStringList args, CommandLine::Failure *failure);
