#include "base/wholefile.h"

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
        *error = file.errorString();
        file.cancelWriting();
        return NotWritten;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return NotWritten;
    }
    return Written;
}

} // namespace WholeFile
