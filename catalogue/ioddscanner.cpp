#include "catalogue/ioddscanner.h"

#include "catalogue/folderlisting.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "catalogue/logcategory.h"

#include <QCoreApplication>
#include <QDebug>

IoddScanner::IoddScanner(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<IODDEntry *>("IODDEntry*");
}

void IoddScanner::requestScan(quint64 generation, const QStringList &folders)
{
    m_latest = generation;
    QMetaObject::invokeMethod(
        this, [this, generation, folders] { scan(generation, folders); }, Qt::QueuedConnection);
}

bool IoddScanner::isOutdated(quint64 generation) const
{
    return generation != m_latest || m_handOver.isStopped();
}

void IoddScanner::scan(quint64 generation, const QStringList &folders)
{
    if (isOutdated(generation)) {
        return;
    }
    QFileInfoList files;
    int searchPathFiles = 0;
    for (const QString &folder : folders) {
        // The catalogue has named the search folder.
        if (folder != folders.first()) {
            qCInfo(lcCatalogue) << "Parsing IODD files in:" << folder;
        }
        files << IODDListModel::listIoddFiles(folder);
        if (folder == folders.first()) {
            searchPathFiles = files.size();
        }
    }
    QThread *target = QCoreApplication::instance()->thread();
    QSharedPointer<const FolderListing> listing;
    for (int i = 0; i < files.size(); ++i) {
        if (isOutdated(generation)) {
            return;
        }
        const QFileInfo &file = files.at(i);
        listing = FolderListing::of(file, listing);
        auto *entry = IODDListModel::readCatalogueEntry(file, listing, &m_reportedOtherDocuments);
        if (!entry) {
            continue;
        }
        if (!m_handOver.pass([&] {
                entry->moveToThread(target);
                emit entryRead(generation, entry, i < searchPathFiles);
            })) {
            delete entry;
            return;
        }
    }
    m_handOver.pass([&] { emit scanFinished(generation); });
}
