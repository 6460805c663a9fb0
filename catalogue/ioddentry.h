#pragma once

#include "catalogue/folderlisting.h"
#include "iodd/ioddstamp.h"

#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <optional>

class IoddStream;

// The summary of one IODD file, gathered by one forward pass over the XML that stops as soon as
// the identity and the product name are known.
class IODDEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(QString vendorName READ getVendorName CONSTANT)
    Q_PROPERTY(QString productName READ getProductName CONSTANT)
    Q_PROPERTY(QString ioddReleaseDate READ getIODDReleaseDate CONSTANT)
    Q_PROPERTY(QString ioddVersion READ getIODDVersion CONSTANT)
    Q_PROPERTY(QString ioddPath READ getIODDPath CONSTANT)
    Q_PROPERTY(QString deviceIconPath READ getFirstDeviceIconPath CONSTANT)
    Q_PROPERTY(QString deviceSymbolPath READ getFirstDeviceSymbolPath CONSTANT)
    Q_PROPERTY(QStringList files READ getFiles CONSTANT)
    // The files of the folder that belong to this IODD: the IODD, its language files and the
    // pictures it names.
    Q_PROPERTY(QStringList contentFiles READ getContentFiles CONSTANT)
    Q_PROPERTY(int deviceId READ getDeviceId CONSTANT)
    Q_PROPERTY(int vendorId READ getVendorId CONSTANT)
    Q_PROPERTY(IoddStamp stamp READ getStamp CONSTANT)

public:
    IODDEntry(const QFileInfo &file, QObject *parent);
    // The same with the listing of the file's folder given, so that the entries of one folder
    // share one listing instead of listing the folder once per file.
    IODDEntry(const QFileInfo &file, QSharedPointer<const FolderListing> listing, QObject *parent);

    // Scans the file once; call it right after construction.
    void read();

    Q_INVOKABLE bool isValid() const { return m_valid; }
    Q_INVOKABLE QString getVendorName() const { return m_vendorName; }
    Q_INVOKABLE QString getProductName() const { return m_productName; }
    Q_INVOKABLE int getDeviceId() const { return m_deviceId; }
    Q_INVOKABLE int getVendorId() const { return m_vendorId; }
    Q_INVOKABLE QString getIODDReleaseDate() const { return m_ioddReleaseDate; }
    Q_INVOKABLE QString getIODDVersion() const { return m_ioddVersion; }
    Q_INVOKABLE QString getIODDPath() const { return m_ioddPath; }
    Q_INVOKABLE QString getVendorLogoPath() const { return m_vendorLogo; }
    Q_INVOKABLE bool isMatchingProductId(const QString &productId) const;
    Q_INVOKABLE QString getFirstDeviceIconPath() const;
    Q_INVOKABLE QString getFirstDeviceSymbolPath() const;
    Q_INVOKABLE QStringList getFiles() const { return m_listing->files(); }
    const FolderListing &getFolderListing() const { return *m_listing; }
    QStringList getContentFiles() const;

    // The check of the file's Stamp, made when first asked for: it reads the whole file, which
    // the scan does not.
    IoddStamp getStamp() const;

    QString getDeviceIconPath(const QString &productId) const;
    QString getDeviceSymbolPath(const QString &productId) const;

    // The vendor logo as an absolute path, found like the device pictures; empty without logo.
    QString getVendorLogoFilePath() const;
    // Product ID to absolute picture path, one key per device variant.
    QMap<QString, QString> getVariantIcons() const { return m_variantIcons; }
    QMap<QString, QString> getVariantSymbols() const { return m_variantSymbols; }
    // False when the file could not be opened; the reason is then in getReadError().
    bool isReadable() const { return m_readError.isEmpty(); }
    QString getReadError() const { return m_readError; }
    // The name of the file's first element; empty when the file holds no element at all.
    QString getRootElement() const { return m_rootElement; }
    // True for an XML document of another kind (an IODD package's language file, a stray
    // document): its root element is not IODevice. Such a file is no IODD, not even a broken one.
    bool isOtherDocument() const
    {
        return !m_rootElement.isEmpty() && m_rootElement != QLatin1String("IODevice");
    }

private:
    struct ScanState;

    int readDocumentInfo(IoddStream &reader);
    void readProfileBody(IoddStream &reader, ScanState &state);
    void readProductNameVariable(IoddStream &reader, ScanState &state);
    void readPrimaryTexts(IoddStream &reader, ScanState &state);
    int parseIds(IoddStream &reader);
    QString picturePath(const QString &name) const;

    bool m_valid = false;
    QString m_folder;
    QString m_vendorName;
    QString m_productName;
    int m_vendorId = 0;
    int m_deviceId = 0;
    QString m_ioddVersion;
    QString m_ioddReleaseDate;
    QString m_ioddPath;
    QString m_vendorLogo;
    QMap<QString, QString> m_variantIcons;
    QMap<QString, QString> m_variantSymbols;
    QFileInfo m_fileInfo;
    QSharedPointer<const FolderListing> m_listing;

    // The translated "undefined" of construction, to tell whether a name was taken since.
    QString m_undefined;
    QString m_readError;
    QString m_rootElement;
    mutable std::optional<IoddStamp> m_stamp;
};
