#include "ioddfolder.h"

#include "catalogue/ioddlistmodel.h"

#include <QDir>
#include <QFileInfo>

namespace IoddFolder {

bool check(const QString &path, CommandLine::Failure *failure)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *failure = {CommandLine::UnreadableInput,
                    QStringLiteral("cannot read folder \"%1\": no such folder").arg(path)};
        return false;
    }
    if (!info.isDir()) {
        *failure = {CommandLine::UnreadableInput,
                    QStringLiteral("cannot read folder \"%1\": not a folder").arg(path)};
        return false;
    }
    if (!info.isReadable() || !info.isExecutable()) {
        *failure = {CommandLine::UnreadableInput,
                    QStringLiteral("cannot read folder \"%1\": permission denied").arg(path)};
        return false;
    }
    return true;
}

QList<IODDEntry *> scan(const QString &path, QObject *parent)
{
    return IODDListModel::readEntries(IODDListModel::listIoddFiles(path), parent);
}

} // namespace IoddFolder
