#pragma once

#include "commandline.h"

#include <QStringList>

using CommandLine::Command;

int runScan(QStringList args, CommandLine::Failure *failure);
int runMatch(QStringList args, CommandLine::Failure *failure);
int runShow(QStringList args, CommandLine::Failure *failure);
int runDecode(QStringList args, CommandLine::Failure *failure);
int runEncode(QStringList args, CommandLine::Failure *failure);
int runMenus(QStringList args, CommandLine::Failure *failure);
int runSensorFile(QStringList args, CommandLine::Failure *failure);
int runImport(QStringList args, CommandLine::Failure *failure);
