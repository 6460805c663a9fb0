#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <zip.h>

#include <cstring>
#include <memory>

// Zip files written by the tests with libzip, hostile ones too: entry names are stored as
// given, and an entry may carry any Unix mode or stream gigabytes of zeros from nothing.
class ZipBuilder
{
public:
    static constexpr quint32 regularFile = 0100644;
    static constexpr quint32 symbolicLink = 0120777;
    static constexpr quint32 characterDevice = 0020644;

    ZipBuilder &add(const QString &name, const QByteArray &bytes, quint32 mode = regularFile)
    {
        m_entries.append({name, bytes, 0, mode, true});
        return *this;
    }
    // An entry of this many zero bytes, made while it is compressed.
    ZipBuilder &addZeros(const QString &name, qint64 count)
    {
        m_entries.append({name, QByteArray(), count, regularFile, true});
        return *this;
    }
    // An entry stored without compression, so that its bytes stand in the file as they are.
    ZipBuilder &addStored(const QString &name, const QByteArray &bytes)
    {
        m_entries.append({name, bytes, 0, regularFile, false});
        return *this;
    }

    bool write(const QString &path) const
    {
        QFile::remove(path);
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, &error);
        if (!archive) {
            return false;
        }
        for (const Entry &entry : m_entries) {
            zip_source_t *source =
                entry.zeros > 0
                    ? zip_source_function(archive, &Zeros::callback, new Zeros{entry.zeros, 0})
                    : zip_source_buffer(archive, entry.bytes.constData(),
                                        zip_uint64_t(entry.bytes.size()), 0);
            const QByteArray name = entry.name.toUtf8();
            const zip_int64_t index =
                source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0) {
                zip_source_free(source);
                zip_discard(archive);
                return false;
            }
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             entry.mode << 16);
            if (!entry.compressed) {
                zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
            }
        }
        return zip_close(archive) == 0;
    }

private:
    struct Entry
    {
        QString name;
        QByteArray bytes;
        qint64 zeros;
        quint32 mode;
        bool compressed;
    };

    // A source of zeros for libzip, so that a huge entry needs no memory.
    struct Zeros
    {
        qint64 size;
        qint64 done;

        static zip_int64_t callback(void *state, void *data, zip_uint64_t length,
                                    zip_source_cmd_t command)
        {
            auto *zeros = static_cast<Zeros *>(state);
            switch (command) {
            case ZIP_SOURCE_OPEN:
                zeros->done = 0;
                return 0;
            case ZIP_SOURCE_READ: {
                const qint64 count = qMin<qint64>(qint64(length), zeros->size - zeros->done);
                std::memset(data, 0, size_t(count));
                zeros->done += count;
                return count;
            }
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_STAT: {
                auto *stat = static_cast<zip_stat_t *>(data);
                zip_stat_init(stat);
                stat->size = zip_uint64_t(zeros->size);
                stat->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                // It never fails: no libzip error, no system error.
                std::memset(data, 0, 2 * sizeof(int));
                return 2 * sizeof(int);
            case ZIP_SOURCE_FREE:
                delete zeros;
                return 0;
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                      ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default:
                return -1;
            }
        }
    };

    QList<Entry> m_entries;
};
