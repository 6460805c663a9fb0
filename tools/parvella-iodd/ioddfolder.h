#pragma once

#include "commandline.h"

#include <QList>
#include <QString>

class IODDEntry;
class QObject;

// The catalogue of a folder given on the command line, built as the program builds it.
namespace IoddFolder {

// Fails with UnreadableInput when the folder is missing, not a folder or cannot be listed.
bool check(const QString &path, CommandLine::Failure *failure);
QList<IODDEntry *> scan(const QString &path, QObject *parent);

} // namespace IoddFolder
