#pragma once

#include "catalogue/ioddpackageimport.h"

#include <QAbstractListModel>
#include <QFileInfoList>
#include <QFileSystemWatcher>
#include <QList>
#include <QSet>
#include <QString>

class FolderListing;
class IODDEntry;
class IoddScanner;
class QThread;

// The catalogue of the IODD files in the search folder and its immediate subfolders, one
// entry per XML file in scan order. It rescans when the folder itself changes and tells which
// IODD describes a sensor with a given product ID.
//
// A scan runs on a worker thread of its own: it empties the list at once (a model reset) and
// the entries arrive one by one as rows are inserted, until scanning turns false again.
//
// The folders in the environment variable PARVELLA_EXTRA_IODD_FOLDERS (colon-separated) are
// scanned after the search folder in the same way, for this run only: the stored search folder
// stays as it is (the simulated demo sensor brings its IODD so).
class IODDListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString ioddSearchPath READ getIoddSearchPath WRITE setIoddSearchPath NOTIFY
                   ioddSearchPathChanged)
    Q_PROPERTY(int count READ getCount NOTIFY countChanged)
    // The entries from the search folder itself; the others come from the extra folders.
    Q_PROPERTY(int searchPathCount READ getSearchPathCount NOTIFY countChanged)
    Q_PROPERTY(QStringList extraFolders READ extraSearchPaths CONSTANT)
    Q_PROPERTY(bool scanning READ isScanning NOTIFY scanningChanged)
    // Imports IODD packages into the search folder; the model rescans after each import.
    Q_PROPERTY(QObject *packageImport READ getPackageImport CONSTANT)

public:
    enum Roles
    {
        ValidRole = Qt::UserRole,
        NameRole,
        ProductNameRole,
        VendorIdRole,
        DeviceIdRole,
        VendorNameRole,
        VendorLogoPathRole,
        DeviceIconPathRole,
        DeviceSymbolPathRole,
    };

    // Scans searchPath (none when empty) at once. Whoever keeps the user's choice of folder
    // listens to ioddSearchPathChanged.
    explicit IODDListModel(const QString &searchPath = QString(), QObject *parent = nullptr);
    // Stops the scan after the file being read; does not wait for it.
    ~IODDListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int getCount() const { return m_entries.size(); }
    int getSearchPathCount() const { return m_searchPathCount; }
    bool isScanning() const { return m_scanning; }
    IoddPackageImport *getPackageImport() const { return m_packageImport; }

    Q_INVOKABLE QObject *getEntry(int index) const;
    Q_INVOKABLE QString getIoddSearchPath() const;
    Q_INVOKABLE void setIoddSearchPath(const QString &path);
    Q_INVOKABLE void parseIODDs();
    // Where a folder chooser starts: the search folder, or its nearest existing parent while
    // the folder does not exist (a new user's default folder); empty without a search path.
    Q_INVOKABLE QString getExistingSearchFolder() const;

    // The entry for a sensor with this product ID: of several matches the one with the newest
    // release date, of equal dates the first in the list. matchCount receives the number of
    // matching entries.
    IODDEntry *findEntry(const QString &productId, int *matchCount) const;

    // The IODD files of a search folder in scan order: the subfolders in descending name order,
    // then the folder itself. Empty for a missing or unreadable folder.
    static QFileInfoList listIoddFiles(const QString &searchPath);
    // The folders of PARVELLA_EXTRA_IODD_FOLDERS, in the order given.
    static QStringList extraSearchPaths();
    // The scan of IODD files, as the catalogue makes it.
    static IODDEntry *readEntry(const QFileInfo &file, QObject *parent);
    // XML documents of another kind are left out, each logged once: only the first time it
    // is met while its path is not yet in *reported (without a set, at every scan).
    static QList<IODDEntry *> readEntries(const QFileInfoList &files, QObject *parent,
                                          QSet<QString> *reported = nullptr);
    // One file of the folder that listing lists, as readEntries reads it: an entry without
    // parent, or null for a document of another kind.
    static IODDEntry *readCatalogueEntry(const QFileInfo &file,
                                         QSharedPointer<const FolderListing> listing,
                                         QSet<QString> *reported);
    static IODDEntry *findBestEntry(const QList<IODDEntry *> &entries, const QString &productId,
                                    int *matchCount);

public slots:
    void onIoddFolderModified();

signals:
    void ioddSearchPathChanged();
    void countChanged();
    void scanningChanged();

private:
    void onEntryRead(quint64 generation, IODDEntry *entry, bool inSearchPath);
    void onScanFinished(quint64 generation);

    QString m_searchPath;
    QList<IODDEntry *> m_entries;
    int m_searchPathCount = 0;
    QFileSystemWatcher m_watcher;
    IoddPackageImport *m_packageImport;
    QThread *m_scanThread = nullptr;
    IoddScanner *m_scanner = nullptr;
    // The number of the latest scan; entries of an earlier one are dropped.
    quint64 m_generation = 0;
    bool m_scanning = false;
};
