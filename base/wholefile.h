#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

// Files written completely or not at all.
namespace WholeFile {

enum Result
{
    Written,
    // The new file could not be made beside path (a missing folder, no permission).
    NotOpened,
    // The octets did not all reach the new file, or it could not replace path.
    NotWritten
};

// Writes bytes to path: into a new file beside it, which replaces path only once every octet
// has been written. Qt 5.15's QSaveFile::commit() reports success when the flush of its last
// octets fails (a full disk) and then replaces path by a short file, so the flush is checked
// here first. Unless Written, the reason is in *error and an existing file at path is left as
// it was.
Result write(const QString &path, const QByteArray &bytes, QString *error);

// Why a write to file failed. A write that the system cut short (a full disk that took part of
// it) leaves the file without a reason of its own; that is said instead of "Unknown error".
QString writeFailure(const QFileDevice &file);

} // namespace WholeFile
