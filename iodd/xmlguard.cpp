#include "iodd/xmlguard.h"

#include <QByteArray>
#include <QFile>
#include <QString>

bool readBounded(QFile &file, QByteArray *content, QString *error)
{
    const QString tooLarge = QStringLiteral("file larger than %1 octets").arg(maxXmlFileSize);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > maxXmlFileSize) {
        *error = tooLarge;
        return false;
    }
    if (!file.isSequential()) {
        // One octet more than the file holds tells a file that grew since.
        *content = file.read(file.size() + 1);
    } else {
        constexpr qint64 chunkSize = 64 * 1024;
        content->clear();
        while (content->size() <= maxXmlFileSize) {
            const QByteArray chunk =
                file.read(qMin(chunkSize, maxXmlFileSize + 1 - content->size()));
            if (chunk.isEmpty()) {
                break;
            }
            content->append(chunk);
        }
    }
    if (content->size() > maxXmlFileSize) {
        content->clear();
        *error = tooLarge;
        return false;
    }
    return true;
}
