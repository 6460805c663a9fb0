#include "catalogue/ioddentry.h"

#include "catalogue/logcategory.h"
#include "iodd/xmlguard.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

// Feeds the file to the XML reader in chunks. Read straight from the device, the reader keeps a
// token whole in memory however long it grows, so a file that is one huge text or attribute
// would be held twice over; here a token that is not complete within the limit ends the scan,
// and so does an element with more attributes than the reader can check in reasonable time.
class IoddStream
{
public:
    explicit IoddStream(QIODevice *device)
        : m_device(device)
    {
    }

    QXmlStreamReader reader;

    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token != QXmlStreamReader::Invalid ||
                reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
                m_pending = 0;
                return token;
            }
            if (m_pending > maxTokenBytes || m_device->atEnd()) {
                return QXmlStreamReader::Invalid;
            }
            const QByteArray chunk = m_device->read(chunkBytes);
            if (chunk.isEmpty()) {
                return QXmlStreamReader::Invalid;
            }
            if (!m_attributes.feed(chunk)) {
                qCWarning(lcCatalogue) << "IODD scan stopped:" << m_attributes.error();
                return QXmlStreamReader::Invalid;
            }
            m_pending += chunk.size();
            reader.addData(chunk);
        }
    }

    bool readNextStartElement()
    {
        while (next() != QXmlStreamReader::Invalid) {
            if (reader.isEndElement() || reader.isEndDocument()) {
                return false;
            }
            if (reader.isStartElement()) {
                return true;
            }
        }
        return false;
    }

    void skipCurrentElement()
    {
        int depth = 1;
        while (depth > 0 && next() != QXmlStreamReader::Invalid) {
            if (reader.isEndElement()) {
                --depth;
            } else if (reader.isStartElement()) {
                ++depth;
            }
        }
    }

    QStringRef name() const { return reader.name(); }

private:
    static constexpr qint64 chunkBytes = 64 * 1024;
    // Far above any text, attribute or tag of a real IODD.
    static constexpr qint64 maxTokenBytes = 8 * 1024 * 1024;

    QIODevice *m_device;
    qint64 m_pending = 0;
    XmlAttributeGuard m_attributes;
};

namespace {

bool isElement(const IoddStream &stream, const char *name)
{
    return stream.name() == QLatin1String(name);
}

// The IODD standard writes IDs in decimal; anything else counts as 0.
int decimalAttribute(const IoddStream &stream, const char *name)
{
    return stream.reader.attributes().value(QLatin1String(name)).toInt();
}

QString attribute(const IoddStream &stream, const char *name)
{
    return stream.reader.attributes().value(QLatin1String(name)).toString();
}

bool hasAttribute(const IoddStream &stream, const char *name)
{
    return stream.reader.attributes().hasAttribute(QLatin1String(name));
}

} // namespace

// Where the one pass stands: it ends as soon as the identity and the product name are known.
struct IODDEntry::ScanState
{
    int identityCount = 0;
    int documentCount = 0;
    bool identityDone = false;
    bool nameDone = false;
    bool nameFound = false;

    bool done() const { return identityDone && nameDone; }
};

IODDEntry::IODDEntry(const QFileInfo &file, QObject *parent)
    : IODDEntry(file, QSharedPointer<const FolderListing>::create(file.absolutePath()), parent)
{
}

IODDEntry::IODDEntry(const QFileInfo &file, QSharedPointer<const FolderListing> listing,
                     QObject *parent)
    : QObject(parent)
    , m_folder(file.absolutePath())
    , m_vendorName(tr("undefined"))
    , m_productName(m_vendorName)
    , m_ioddPath(file.absoluteFilePath())
    , m_fileInfo(file)
    , m_listing(std::move(listing))
    , m_undefined(m_vendorName)
{
}

void IODDEntry::read()
{
    QFile file(m_ioddPath);
    // Not in text mode: that drops every carriage-return byte, which breaks UTF-16 files. The
    // XML reader normalises line ends itself.
    if (!file.open(QIODevice::ReadOnly)) {
        m_readError = file.errorString();
        qCWarning(lcCatalogue) << "Cannot read IODD file" << m_readError;
        return;
    }
    m_readError.clear();
    m_rootElement.clear();
    m_valid = false;
    m_variantIcons.clear();
    m_variantSymbols.clear();

    IoddStream reader(&file);
    if (!reader.readNextStartElement()) {
        return;
    }
    m_rootElement = reader.name().toString();
    if (!isElement(reader, "IODevice")) {
        return;
    }

    ScanState state;
    while (!state.done() && reader.readNextStartElement()) {
        if (isElement(reader, "DocumentInfo")) {
            state.documentCount = readDocumentInfo(reader);
        } else if (isElement(reader, "ProfileBody")) {
            readProfileBody(reader, state);
        } else if (isElement(reader, "ExternalTextCollection")) {
            readPrimaryTexts(reader, state);
        } else {
            reader.skipCurrentElement();
        }
    }
    m_valid = state.nameFound && state.identityCount == 6 && state.documentCount == 2;
}

int IODDEntry::readDocumentInfo(IoddStream &reader)
{
    int count = 0;
    if (hasAttribute(reader, "releaseDate")) {
        m_ioddReleaseDate = attribute(reader, "releaseDate");
        count = 1;
    }
    if (hasAttribute(reader, "version")) {
        m_ioddVersion = attribute(reader, "version");
        ++count;
    }
    if (lcCatalogue().isDebugEnabled()) {
        qCDebug(lcCatalogue) << "IODD file version:" << m_ioddReleaseDate << m_ioddVersion;
    }
    reader.skipCurrentElement();
    return count;
}

void IODDEntry::readProfileBody(IoddStream &reader, ScanState &state)
{
    while (!state.done() && reader.readNextStartElement()) {
        if (isElement(reader, "DeviceIdentity")) {
            state.identityCount = parseIds(reader);
            state.identityDone = true;
        } else if (isElement(reader, "DeviceFunction")) {
            readProductNameVariable(reader, state);
            if (!state.nameFound) {
                reader.skipCurrentElement();
                return;
            }
        } else {
            reader.skipCurrentElement();
        }
    }
}

// The default value of the standard variable V_ProductName, which names the product best.
void IODDEntry::readProductNameVariable(IoddStream &reader, ScanState &state)
{
    while (!state.done() && reader.readNextStartElement()) {
        if (!isElement(reader, "VariableCollection")) {
            reader.skipCurrentElement();
            continue;
        }
        while (!state.done() && reader.readNextStartElement()) {
            if (isElement(reader, "StdVariableRef")) {
                state.nameFound = false;
                // An empty default names nothing: the next source of the name applies.
                const QString productName = attribute(reader, "defaultValue");
                if (attribute(reader, "id") == QLatin1String("V_ProductName") &&
                    !productName.trimmed().isEmpty()) {
                    m_productName = productName;
                    if (lcCatalogue().isDebugEnabled()) {
                        qCDebug(lcCatalogue) << "Product name:" << m_productName;
                    }
                    state.nameFound = true;
                    state.nameDone = true;
                }
            }
            reader.skipCurrentElement();
        }
    }
}

// Until here the product name holds a text ID; the texts of further languages are never read.
void IODDEntry::readPrimaryTexts(IoddStream &reader, ScanState &state)
{
    while (!state.done() && reader.readNextStartElement()) {
        if (!isElement(reader, "PrimaryLanguage")) {
            reader.skipCurrentElement();
            continue;
        }
        while (!state.done() && reader.readNextStartElement()) {
            if (isElement(reader, "Text") && attribute(reader, "id") == m_productName) {
                m_productName = attribute(reader, "value");
                state.nameFound = true;
                state.nameDone = true;
            }
            reader.skipCurrentElement();
        }
    }
}

int IODDEntry::parseIds(IoddStream &reader)
{
    if (lcCatalogue().isDebugEnabled()) {
        qCDebug(lcCatalogue) << Q_FUNC_INFO << "-> Element" << reader.name();
    }
    int count = 0;
    if (hasAttribute(reader, "vendorId")) {
        m_vendorId = decimalAttribute(reader, "vendorId");
        count = 1;
    }
    if (hasAttribute(reader, "vendorName")) {
        m_vendorName = attribute(reader, "vendorName");
        ++count;
    }
    if (hasAttribute(reader, "deviceId")) {
        m_deviceId = decimalAttribute(reader, "deviceId");
        ++count;
    }
    if (lcCatalogue().isDebugEnabled()) {
        qCDebug(lcCatalogue) << "IDs:" << m_vendorName << m_vendorId << m_deviceId;
    }

    while (reader.readNextStartElement()) {
        if (isElement(reader, "VendorLogo")) {
            m_vendorLogo = attribute(reader, "name");
            if (lcCatalogue().isDebugEnabled()) {
                qCDebug(lcCatalogue) << "vendor logo:" << m_vendorLogo;
            }
            ++count;
            reader.skipCurrentElement();
        } else if (isElement(reader, "DeviceName")) {
            m_productName = attribute(reader, "textId");
            reader.skipCurrentElement();
        } else if (isElement(reader, "DeviceVariantCollection")) {
            while (reader.readNextStartElement()) {
                if (!isElement(reader, "DeviceVariant")) {
                    reader.skipCurrentElement();
                    continue;
                }
                const QString productId = attribute(reader, "productId");
                const QString icon = picturePath(attribute(reader, "deviceIcon"));
                const QString symbol = picturePath(attribute(reader, "deviceSymbol"));
                // After the variant's first child the reader stands inside the variant, so the
                // skip below ends at the variant's own end tag either way.
                bool insideVariant = true;
                if (m_productName == m_undefined) {
                    if (reader.readNextStartElement()) {
                        if (isElement(reader, "ProductName") || isElement(reader, "Name")) {
                            m_productName = attribute(reader, "textId");
                        }
                        reader.skipCurrentElement();
                    } else {
                        insideVariant = false;
                    }
                }
                m_variantIcons.insert(productId, icon);
                m_variantSymbols.insert(productId, symbol);
                if (lcCatalogue().isDebugEnabled()) {
                    qCDebug(lcCatalogue)
                        << "device:" << productId << m_variantIcons << m_variantSymbols;
                }
                count += 2;
                if (insideVariant) {
                    reader.skipCurrentElement();
                }
            }
        } else {
            reader.skipCurrentElement();
        }
    }

    if (lcCatalogue().isDebugEnabled()) {
        qCDebug(lcCatalogue) << Q_FUNC_INFO << "<- Element" << reader.name();
    }
    return count;
}

// IODD packages often name a picture in another letter case than the file has; on a file
// system that tells cases apart the file is then taken by a case-insensitive match in its
// folder. An exact name wins, and of several case variants the first in name order.
QString IODDEntry::picturePath(const QString &name) const
{
    if (name.isEmpty()) {
        return m_folder;
    }
    const QDir folder(m_folder);
    const QString exact = folder.absoluteFilePath(name);
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    const QFileInfo wanted(exact);
    const QString pictureFolder = wanted.absolutePath();
    const QString match =
        pictureFolder == m_listing->folder()
            ? m_listing->caseInsensitiveMatch(wanted.fileName())
            : FolderListing(pictureFolder).caseInsensitiveMatch(wanted.fileName());
    return match.isEmpty() ? exact : QDir(pictureFolder).absoluteFilePath(match);
}

bool IODDEntry::isMatchingProductId(const QString &productId) const
{
    if (productId.isEmpty() || !m_variantIcons.contains(productId)) {
        return false;
    }
    if (lcCatalogue().isDebugEnabled()) {
        qCDebug(lcCatalogue) << productId << "matches" << m_productName;
    }
    return true;
}

QString IODDEntry::getFirstDeviceIconPath() const
{
    return m_variantIcons.isEmpty() ? QString() : m_variantIcons.first();
}

QString IODDEntry::getFirstDeviceSymbolPath() const
{
    return m_variantSymbols.isEmpty() ? QString() : m_variantSymbols.first();
}

IoddStamp IODDEntry::getStamp() const
{
    if (!m_stamp) {
        m_stamp = IoddStamp::checkFile(m_ioddPath);
    }
    return *m_stamp;
}

QString IODDEntry::getDeviceIconPath(const QString &productId) const
{
    return m_variantIcons.value(productId, getFirstDeviceIconPath());
}

QString IODDEntry::getDeviceSymbolPath(const QString &productId) const
{
    return m_variantSymbols.value(productId, getFirstDeviceSymbolPath());
}

QString IODDEntry::getVendorLogoFilePath() const
{
    return m_vendorLogo.isEmpty() ? QString() : picturePath(m_vendorLogo);
}

QStringList IODDEntry::getContentFiles() const
{
    QSet<QString> pictures;
    for (const QString &path : m_variantIcons.values() + m_variantSymbols.values()) {
        pictures.insert(QFileInfo(path).fileName());
    }
    pictures.insert(QFileInfo(getVendorLogoFilePath()).fileName());
    const QString own = m_fileInfo.fileName();
    // An IODD package's language files: NAME-de.xml beside NAME.xml.
    const QString languagePrefix = m_fileInfo.completeBaseName() + QLatin1Char('-');
    QStringList content;
    for (const QString &name : m_listing->files()) {
        const bool languageFile = name.startsWith(languagePrefix) &&
                                  name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
        if (name == own || languageFile || pictures.contains(name)) {
            content << name;
        }
    }
    content.sort();
    return content;
}
