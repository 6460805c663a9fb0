#pragma once

#include "commandline.h"

#include <QStringList>

// Each command takes the arguments after its name and returns the process exit code, or fills
// failure and returns its code.
using CommandFunction = int (*)(QStringList args, CommandLine::Failure *failure);

struct Command
{
    const char *name;
    const char *synopsis;
    const char *help;
    CommandFunction run;
};

int runScan(QStringList args, CommandLine::Failure *failure);
int runMatch(QStringList args, CommandLine::Failure *failure);
int runShow(QStringList args, CommandLine::Failure *failure);
int runDecode(QStringList args, CommandLine::Failure *failure);
int runEncode(QStringList args, CommandLine::Failure *failure);
int runMenus(QStringList args, CommandLine::Failure *failure);
int runSensorFile(QStringList args, CommandLine::Failure *failure);
