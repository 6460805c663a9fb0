#include "catalogue/ioddscanner.h"

#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "catalogue/logcategory.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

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
    QString folder;
    QStringList folderFiles;
    for (int i = 0; i < files.size(); ++i) {
        if (isOutdated(generation)) {
            return;
        }
        const QFileInfo &file = files.at(i);
        // The files come folder by folder.
        if (folder.isNull() || file.absolutePath() != folder) {
            folder = file.absolutePath();
            folderFiles = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
        }
        auto *entry =
            IODDListModel::readCatalogueEntry(file, folderFiles, &m_reportedOtherDocuments);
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
