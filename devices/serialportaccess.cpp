#include "devices/serialportaccess.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <unistd.h>

QString serialPortAccessProblem(const QString &devicePath)
{
    const QByteArray path = QFile::encodeName(devicePath);
    if (::access(path.constData(), R_OK | W_OK) == 0 || errno != EACCES) {
        return QString();
    }
    return QCoreApplication::translate(
               "SerialPortAccess",
               "No permission to open %1: the user must be in the group that owns it "
               "(on Debian \"dialout\"), then log in again.")
        .arg(devicePath);
}
