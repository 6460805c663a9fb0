#include "catalogue/ioddlistmodel.h"

#include "base/workerthreads.h"
#include "catalogue/folderlisting.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddpackageimport.h"
#include "catalogue/ioddscanner.h"
#include "catalogue/logcategory.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QQmlEngine>
#include <QThread>

#include <algorithm>

IODDListModel::IODDListModel(const QString &searchPath, QObject *parent)
    : QAbstractListModel(parent)
    , m_searchPath(searchPath)
    , m_packageImport(new IoddPackageImport(this))
{
    m_scanThread = WorkerThreads::start(QStringLiteral("iodd scan"));
    m_scanner = new IoddScanner;
    m_scanner->moveToThread(m_scanThread);
    connect(m_scanner, &IoddScanner::entryRead, this, &IODDListModel::onEntryRead,
            Qt::QueuedConnection);
    connect(m_scanner, &IoddScanner::scanFinished, this, &IODDListModel::onScanFinished,
            Qt::QueuedConnection);
    m_packageImport->setTargetFolder(searchPath);
    const QString path = getIoddSearchPath();
    if (QFileInfo(path).isDir()) {
        m_watcher.addPath(path);
    }
    for (const QString &extra : extraSearchPaths()) {
        if (QFileInfo(extra).isDir()) {
            m_watcher.addPath(extra);
        }
    }
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &IODDListModel::onIoddFolderModified);
    // An import may have made the search folder; from then on it is watched.
    connect(m_packageImport, &IoddPackageImport::packagesImported, this, [this] {
        const QString path = getIoddSearchPath();
        if (QFileInfo(path).isDir() && !m_watcher.directories().contains(path)) {
            m_watcher.addPath(path);
        }
        parseIODDs();
    });
    parseIODDs();
}

IODDListModel::~IODDListModel()
{
    m_scanner->stop();
    QObject::disconnect(m_scanner, nullptr, this, nullptr);
    // Entries already on their way are taken and go with the others.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    IoddScanner *scanner = m_scanner;
    WorkerThreads::retire(m_scanThread, [scanner] { delete scanner; });
    qDeleteAll(m_entries);
    m_entries.clear();
}

int IODDListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant IODDListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size()) {
        return {};
    }
    const IODDEntry *entry = m_entries.at(index.row());
    switch (role) {
    case ValidRole:
        return entry->isValid();
    case NameRole:
        return entry->getIODDPath();
    case ProductNameRole:
        return entry->getProductName();
    case VendorIdRole:
        return entry->getVendorId();
    case DeviceIdRole:
        return entry->getDeviceId();
    case VendorNameRole:
        return entry->getVendorName();
    case VendorLogoPathRole:
        return entry->getVendorLogoPath();
    case DeviceIconPathRole:
        return entry->getFirstDeviceIconPath();
    case DeviceSymbolPathRole:
        return entry->getFirstDeviceSymbolPath();
    default:
        return {};
    }
}

QHash<int, QByteArray> IODDListModel::roleNames() const
{
    return {
        {ValidRole, "valid"},
        {NameRole, "name"},
        {ProductNameRole, "productName"},
        {VendorIdRole, "vendorId"},
        {DeviceIdRole, "deviceId"},
        {VendorNameRole, "vendorName"},
        {VendorLogoPathRole, "vendorLogoPath"},
        {DeviceIconPathRole, "deviceIconPath"},
        {DeviceSymbolPathRole, "deviceSymbolPath"},
    };
}

QObject *IODDListModel::getEntry(int index) const
{
    if (lcCatalogue().isDebugEnabled()) {
        qCDebug(lcCatalogue) << Q_FUNC_INFO << index;
    }
    if (index < 0 || index >= m_entries.size()) {
        qCWarning(lcCatalogue) << "entry index out of range, index:" << index;
        return nullptr;
    }
    IODDEntry *entry = m_entries.at(index);
    // The model owns its entries; QML must never collect one it was handed.
    QQmlEngine::setObjectOwnership(entry, QQmlEngine::CppOwnership);
    return entry;
}

QString IODDListModel::getIoddSearchPath() const
{
    return m_searchPath;
}

void IODDListModel::setIoddSearchPath(const QString &path)
{
    if (lcCatalogue().isDebugEnabled()) {
        qCDebug(lcCatalogue) << Q_FUNC_INFO << path;
    }
    const QString current = getIoddSearchPath();
    if (m_watcher.directories().contains(current) && !extraSearchPaths().contains(current)) {
        m_watcher.removePath(current);
    }
    if (QFileInfo(path).isDir()) {
        m_watcher.addPath(path);
    }
    m_searchPath = path;
    m_packageImport->setTargetFolder(path);
    parseIODDs();
    emit ioddSearchPathChanged();
}

void IODDListModel::parseIODDs()
{
    const QString path = getIoddSearchPath();
    qCInfo(lcCatalogue) << "Parsing IODD files in:" << path;
    beginResetModel();
    // Device items may still hold pointers to the old entries until they see the reset.
    for (IODDEntry *entry : qAsConst(m_entries)) {
        entry->deleteLater();
    }
    m_entries.clear();
    m_searchPathCount = 0;
    endResetModel();
    emit countChanged();
    QStringList folders{path};
    for (const QString &extra : extraSearchPaths()) {
        if (QDir(extra) != QDir(path)) {
            folders << extra;
        }
    }
    m_scanner->requestScan(++m_generation, folders);
    if (!m_scanning) {
        m_scanning = true;
        emit scanningChanged();
    }
}

void IODDListModel::onEntryRead(quint64 generation, IODDEntry *entry, bool inSearchPath)
{
    if (generation != m_generation) {
        delete entry;
        return;
    }
    entry->setParent(this);
    const int row = m_entries.size();
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append(entry);
    m_searchPathCount += inSearchPath ? 1 : 0;
    endInsertRows();
    emit countChanged();
}

void IODDListModel::onScanFinished(quint64 generation)
{
    if (generation != m_generation) {
        return;
    }
    m_scanning = false;
    emit countChanged();
    emit scanningChanged();
    qCInfo(lcCatalogue) << "Parsing IODD files completed. IODDS found:" << m_entries.size();
}

QString IODDListModel::getExistingSearchFolder() const
{
    const QString path = getIoddSearchPath();
    if (path.isEmpty()) {
        return QString();
    }
    QString folder = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) {
            return QString();
        }
        folder = parent;
    }
    return QDir::cleanPath(folder);
}

void IODDListModel::onIoddFolderModified()
{
    if (lcCatalogue().isDebugEnabled()) {
        qCDebug(lcCatalogue) << Q_FUNC_INFO;
    }
    parseIODDs();
}

IODDEntry *IODDListModel::findEntry(const QString &productId, int *matchCount) const
{
    return findBestEntry(m_entries, productId, matchCount);
}

QStringList IODDListModel::extraSearchPaths()
{
    return qEnvironmentVariable("PARVELLA_EXTRA_IODD_FOLDERS")
        .split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QFileInfoList IODDListModel::listIoddFiles(const QString &searchPath)
{
    QFileInfoList files;
    if (searchPath.isEmpty()) {
        return files;
    }
    const QDir searchFolder(searchPath);
    if (!searchFolder.exists()) {
        return files;
    }
    QStringList subfolders =
        searchFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(subfolders.begin(), subfolders.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseSensitive) > 0;
    });
    QStringList folders;
    for (const QString &name : qAsConst(subfolders)) {
        folders << searchFolder.absoluteFilePath(name);
    }
    folders << searchFolder.absolutePath();

    const QStringList filter{QStringLiteral("*.xml")};
    for (const QString &folder : qAsConst(folders)) {
        // Name filters ignore letter case unless QDir::CaseSensitive is given.
        files << QDir(folder).entryInfoList(filter, QDir::Files, QDir::Unsorted);
    }
    return files;
}

IODDEntry *IODDListModel::readEntry(const QFileInfo &file, QObject *parent)
{
    auto *entry = new IODDEntry(file, parent);
    entry->read();
    return entry;
}

QList<IODDEntry *> IODDListModel::readEntries(const QFileInfoList &files, QObject *parent,
                                              QSet<QString> *reported)
{
    QList<IODDEntry *> entries;
    QSharedPointer<const FolderListing> listing;
    for (const QFileInfo &file : files) {
        listing = FolderListing::of(file, listing);
        if (IODDEntry *entry = readCatalogueEntry(file, listing, reported)) {
            entry->setParent(parent);
            entries.append(entry);
        }
    }
    return entries;
}

IODDEntry *IODDListModel::readCatalogueEntry(const QFileInfo &file,
                                             QSharedPointer<const FolderListing> listing,
                                             QSet<QString> *reported)
{
    if (lcCatalogue().isDebugEnabled()) {
        qCDebug(lcCatalogue) << file;
    }
    auto *entry = new IODDEntry(file, std::move(listing), nullptr);
    entry->read();
    if (!entry->isOtherDocument()) {
        return entry;
    }
    if (!reported || !reported->contains(entry->getIODDPath())) {
        qCInfo(lcCatalogue) << "Not an IODD, left out of the list:" << entry->getIODDPath()
                            << "root element:" << entry->getRootElement();
        if (reported) {
            reported->insert(entry->getIODDPath());
        }
    }
    delete entry;
    return nullptr;
}

IODDEntry *IODDListModel::findBestEntry(const QList<IODDEntry *> &entries, const QString &productId,
                                        int *matchCount)
{
    int count = 0;
    IODDEntry *best = nullptr;
    for (IODDEntry *entry : entries) {
        if (!entry->isMatchingProductId(productId)) {
            continue;
        }
        ++count;
        // The standard's YYYY-MM-DD dates order by time as plain strings.
        if (!best || best->getIODDReleaseDate() < entry->getIODDReleaseDate()) {
            best = entry;
        }
    }
    if (count > 1) {
        qCWarning(lcCatalogue) << "IODD: found" << count << "matching for" << productId;
    }
    if (matchCount) {
        *matchCount = count;
    }
    return best;
}
