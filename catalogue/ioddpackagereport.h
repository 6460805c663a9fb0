#pragma once

#include "catalogue/ioddimportnote.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What became of one IODD of a package.
struct IoddImportResult
{
    enum Status
    {
        Imported,
        AlreadyThere,
        NotImported
    };

    // The IODD's file name.
    QString file;
    Status status = NotImported;
    IoddImportNote why;
    // Where it went (imported) or would have gone.
    QString folder;
    // The files written: the IODD, its language files and its pictures.
    QStringList files;
    // Pictures that the IODD names and the package does not hold.
    QStringList missingPictures;
};

// An entry of a package that was not taken.
struct IoddImportSkip
{
    QString entry;
    IoddImportNote why;
};

// The report of one package: a zip file, or a zip inside one (imported as a package of its
// own, with a report of its own after the one of the zip that holds it).
struct IoddPackageReport
{
    enum Status
    {
        Imported,     // at least one of its IODDs was imported
        AlreadyThere, // every one of its IODDs was there already
        NotImported,  // none imported, at least one because another file had its name
        Refused,      // hostile, broken or without IODD: nothing written
        HoldsPackages // no IODD of its own, only zip files inside, each with its own report
    };

    // The zip file's path; for a zip inside, the holder's followed by "/" and the entry.
    QString package;
    Status status = Refused;
    // Why it was refused.
    IoddImportNote why;
    QList<IoddImportResult> iodds;
    QList<IoddImportSkip> skipped;
    // The zip files inside, in the order their reports follow.
    QStringList packages;

    // Sets the status from the IODDs' results, unless the package was refused.
    void settle();

    // "imported", "already there", "not imported", "refused" or "holds packages".
    static QString statusName(Status status);
    static QString resultName(IoddImportResult::Status status);

    // The report with its texts in the current language: package, status, reason (empty
    // unless refused), iodds (file, status, reason, folder, files, missingPictures), skipped
    // (entry, reason) and packages.
    QVariantMap toVariantMap() const;
};

Q_DECLARE_METATYPE(IoddPackageReport)
Q_DECLARE_METATYPE(QList<IoddPackageReport>)
