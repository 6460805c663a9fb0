#pragma once

#include "catalogue/ioddimportnote.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct zip;

// One entry of a zip archive as its central directory states it.
struct ZipEntry
{
    enum Kind
    {
        File,
        Directory,
        SymbolicLink,
        // Devices, pipes, sockets.
        Special
    };

    int index = 0;
    // As stored, in UTF-8 (names flagged as neither are read as the old DOS code page).
    QString name;
    Kind kind = File;
    // What the directory says; reading never trusts it.
    qint64 size = 0;
    qint64 compressedSize = 0;
    bool encrypted = false;
    bool compressionSupported = true;
};

// A zip archive held in memory, read with libzip, which checks the archive's consistency on
// opening (an archive cut short, or whose local headers disagree with its directory, does
// not open).
class ZipArchive
{
public:
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Null with why filled when the bytes are no readable zip archive.
    static std::unique_ptr<ZipArchive> open(const QByteArray &bytes, IoddImportNote *why);

    const QList<ZipEntry> &entries() const { return m_entries; }

    // The entry's bytes, which must be exactly the size its directory entry states: more is
    // refused as soon as it shows, so that a lying header costs no more than it claims.
    bool read(const ZipEntry &entry, QByteArray *bytes, IoddImportNote *why) const;

private:
    explicit ZipArchive(const QByteArray &bytes);

    QByteArray m_bytes;
    zip *m_archive = nullptr;
    QList<ZipEntry> m_entries;
};
