#pragma once

#include "catalogue/ioddpackagereport.h"

#include <QList>
#include <QString>

#include <atomic>

class ZipArchive;
struct ZipEntry;

// What an archive bomb meets. Real IODDs are below 1 MiB and compress to at most about
// 1:20; a zip inside a zip is the deepest makers go.
struct IoddPackageLimits
{
    // The zip file itself.
    qint64 fileBytes = 128 * 1024 * 1024;
    // One entry, unpacked.
    qint64 entryBytes = 64 * 1024 * 1024;
    // All entries of a file unpacked, those of the zips inside it included.
    qint64 totalBytes = 256 * 1024 * 1024;
    // Unpacked to compressed size, for entries larger than ratioFloorBytes.
    int ratio = 100;
    qint64 ratioFloorBytes = 1024 * 1024;
    int entries = 10000;
    // Zips inside zips, levels below the file.
    int nesting = 2;
};

// Unpacks the zip packages that makers ship into an IODD folder: each IODD of a package, with
// its language files and the pictures it names, goes into a subfolder of its own named after
// the IODD file. Nothing else of a package is taken.
//
// A package is refused whole, before anything is written, when one of its entries has a name
// that leaves the folder (absolute, a drive, ".."), is a link, a device or another special
// file, is encrypted, or passes a limit. Everything is unpacked into a hidden folder beside
// the targets first and each IODD's folder is then renamed into place, so a package that
// breaks half-way leaves nothing behind. An IODD whose bytes the folder already holds is not
// copied again; an existing file or folder is never overwritten.
//
// Runs synchronously: the views call it on a worker thread (IoddPackageImport).
class IoddPackageImporter
{
public:
    explicit IoddPackageImporter(const QString &ioddFolder,
                                 const IoddPackageLimits &limits = IoddPackageLimits());

    // While the flag is set, packages not yet begun are refused as cancelled.
    void setCancelFlag(const std::atomic_bool *cancelled) { m_cancelled = cancelled; }

    // One report for the file, followed by one for every zip inside it.
    QList<IoddPackageReport> importFile(const QString &zipPath);

private:
    struct Budget;
    struct XmlMember;
    struct Plan;

    void importArchive(const QByteArray &bytes, const QString &name, int depth, Budget &budget,
                       QList<IoddPackageReport> &reports);
    bool checkEntries(const ZipArchive &archive, Budget &budget, IoddImportNote *why) const;
    bool writePlans(const ZipArchive &archive, const QString &stagingFolder, QList<Plan> &plans,
                    IoddImportNote *why) const;
    // The IODD file of the folder's catalogue with these bytes; empty when there is none.
    QString findSameFile(const QByteArray &bytes) const;
    bool isCancelled() const { return m_cancelled && m_cancelled->load(); }

    QString m_folder;
    IoddPackageLimits m_limits;
    const std::atomic_bool *m_cancelled = nullptr;
};
