#include "catalogue/ziparchive.h"

#include <zip.h>

namespace {

// The file type bits of a Unix mode, as zip tools store it in the upper half of the external
// attributes.
constexpr quint32 unixTypeMask = 0170000;
constexpr quint32 unixRegular = 0100000;
constexpr quint32 unixDirectory = 0040000;
constexpr quint32 unixLink = 0120000;

ZipEntry::Kind entryKind(zip_t *archive, zip_uint64_t index, const QString &name)
{
    const ZipEntry::Kind byName =
        name.endsWith(QLatin1Char('/')) ? ZipEntry::Directory : ZipEntry::File;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX) {
        return byName;
    }
    switch ((attributes >> 16) & unixTypeMask) {
    case 0: // no type stored
    case unixRegular:
        return byName;
    case unixDirectory:
        return ZipEntry::Directory;
    case unixLink:
        return ZipEntry::SymbolicLink;
    default:
        return ZipEntry::Special;
    }
}

IoddImportNote openFailure(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return {IoddImportNote::NotZip, {}};
    case ZIP_ER_INCONS:
        return {IoddImportNote::Inconsistent, {}};
    // With the consistency check, libzip reports a name held twice so.
    case ZIP_ER_EXISTS:
        return {IoddImportNote::DuplicateName, {}};
    default:
        break;
    }
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return {IoddImportNote::Broken, {text}};
}

} // namespace

ZipArchive::ZipArchive(const QByteArray &bytes)
    : m_bytes(bytes)
{
}

ZipArchive::~ZipArchive()
{
    if (m_archive) {
        zip_discard(m_archive);
    }
}

std::unique_ptr<ZipArchive> ZipArchive::open(const QByteArray &bytes, IoddImportNote *why)
{
    std::unique_ptr<ZipArchive> archive(new ZipArchive(bytes));
    zip_error_t error;
    zip_error_init(&error);
    // The archive reads from its own copy of the bytes, which lives as long as it does.
    zip_source_t *source = zip_source_buffer_create(
        archive->m_bytes.constData(), zip_uint64_t(archive->m_bytes.size()), 0, &error);
    if (!source) {
        *why = openFailure(zip_error_code_zip(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    archive->m_archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive->m_archive) {
        zip_source_free(source);
        *why = openFailure(zip_error_code_zip(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive->m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive->m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &stat) != 0) {
            *why = openFailure(zip_error_code_zip(zip_get_error(archive->m_archive)));
            return nullptr;
        }
        ZipEntry entry;
        entry.index = int(i);
        entry.name = QString::fromUtf8(stat.name);
        entry.kind = entryKind(archive->m_archive, zip_uint64_t(i), entry.name);
        entry.size =
            qint64(qMin<zip_uint64_t>(stat.size, zip_uint64_t(std::numeric_limits<qint64>::max())));
        entry.compressedSize = qint64(
            qMin<zip_uint64_t>(stat.comp_size, zip_uint64_t(std::numeric_limits<qint64>::max())));
        entry.encrypted =
            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        entry.compressionSupported = (stat.valid & ZIP_STAT_COMP_METHOD) &&
                                     zip_compression_method_supported(stat.comp_method, 0);
        archive->m_entries.append(entry);
    }
    return archive;
}

bool ZipArchive::read(const ZipEntry &entry, QByteArray *bytes, IoddImportNote *why) const
{
    bytes->clear();
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(entry.index), 0);
    if (!file) {
        *why = {IoddImportNote::UnpackFailed,
                {entry.name, QString::fromUtf8(zip_strerror(m_archive))}};
        return false;
    }
    // The callers keep entries within their size limits before reading them.
    bytes->reserve(int(qMin<qint64>(entry.size, 64 * 1024 * 1024)));
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            *why = {IoddImportNote::UnpackFailed,
                    {entry.name, QString::fromUtf8(zip_file_strerror(file))}};
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        if (bytes->size() + got > entry.size) {
            *why = {IoddImportNote::LargerThanHeader, {entry.name}};
            ok = false;
            break;
        }
        bytes->append(chunk, int(got));
    }
    zip_fclose(file);
    if (ok && bytes->size() != entry.size) {
        *why = {IoddImportNote::SmallerThanHeader, {entry.name}};
        ok = false;
    }
    if (!ok) {
        bytes->clear();
    }
    return ok;
}
