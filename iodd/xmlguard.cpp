#include "iodd/xmlguard.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

namespace {

QString at(const QString &message, qint64 line, qint64 column)
{
    return QStringLiteral("%1 at line %2, column %3").arg(message).arg(line).arg(column);
}

bool checkStructure(const QByteArray &content, QString *error)
{
    QXmlStreamReader reader(content);
    // Names are compared as written, like the DOM parse that follows.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    int nodes = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > maxXmlDepth) {
                *error = at(QStringLiteral("elements nested deeper than %1").arg(maxXmlDepth),
                            reader.lineNumber(), reader.columnNumber());
                return false;
            }
            nodes += 1 + reader.attributes().size();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Comment ||
                   token == QXmlStreamReader::ProcessingInstruction ||
                   (token == QXmlStreamReader::Characters && !reader.isWhitespace())) {
            ++nodes;
        }
        if (nodes > maxXmlNodes) {
            *error = at(QStringLiteral("more than %1 nodes").arg(maxXmlNodes), reader.lineNumber(),
                        reader.columnNumber());
            return false;
        }
    }
    if (reader.hasError()) {
        *error = at(reader.errorString(), reader.lineNumber(), reader.columnNumber());
        return false;
    }
    return true;
}

// At most limit + 1 octets of file, reserving no more memory than the file holds.
QByteArray readBounded(QFile &file, qint64 limit)
{
    if (!file.isSequential()) {
        return file.read(qMin(file.size(), limit) + 1);
    }
    constexpr qint64 chunkSize = 64 * 1024;
    QByteArray content;
    while (content.size() <= limit) {
        const QByteArray chunk = file.read(qMin(chunkSize, limit + 1 - content.size()));
        if (chunk.isEmpty()) {
            break;
        }
        content += chunk;
    }
    return content;
}

} // namespace

bool parseGuarded(QFile &file, QDomDocument *dom, QString *error)
{
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > maxXmlFileSize) {
        *error = QStringLiteral("file larger than %1 octets").arg(maxXmlFileSize);
        return false;
    }
    const QByteArray content = readBounded(file, maxXmlFileSize);
    file.close();
    if (content.size() > maxXmlFileSize) {
        *error = QStringLiteral("file larger than %1 octets").arg(maxXmlFileSize);
        return false;
    }
    // The built-in resources are our own documents; only outside files need the check.
    const bool builtIn = file.fileName().startsWith(QLatin1String(":/"));
    if (!builtIn && !checkStructure(content, error)) {
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    // The stream reader's DOM builder is the faster one and gives the same tree.
    QXmlStreamReader reader(content);
    reader.setNamespaceProcessing(false);
    if (!dom->setContent(&reader, false, &message, &line, &column)) {
        *error = at(message, line, column);
        return false;
    }
    return true;
}
