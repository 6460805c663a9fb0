#include "base/wholefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace WholeFile {

Result write(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return NotOpened;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = writeFailure(file);
        file.cancelWriting();
        return NotWritten;
    }
    if (!file.commit()) {
        *error = writeFailure(file);
        return NotWritten;
    }
    return Written;
}

QString writeFailure(const QFileDevice &file)
{
    // A device without a reason of its own names it with the text of a fresh file.
    const QString noReason = QFile().errorString();
    if (file.error() != QFileDevice::NoError && file.errorString() != noReason) {
        return file.errorString();
    }
    return QCoreApplication::translate("WholeFile",
                                       "the disk took only part of it (is the disk full?)");
}

} // namespace WholeFile
