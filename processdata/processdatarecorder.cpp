#include "processdata/processdatarecorder.h"

#include "base/wholefile.h"

namespace {

// Collected lines go out sooner when they reach this size, so that a burst stays small.
constexpr int pendingLimit = 64 * 1024;

} // namespace

ProcessDataRecorder::~ProcessDataRecorder()
{
    close();
}

bool ProcessDataRecorder::open(const QString &path, QString *error)
{
    close();
    m_file.setFileName(path);
    m_rows = 0;
    m_bytes = 0;
    m_error.clear();
    m_lastFlushMs = -1;
    // Written in place, not beside it and renamed at the end: what is in the file when the
    // program dies must be there.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = m_file.errorString();
        return false;
    }
    return true;
}

bool ProcessDataRecorder::append(const QString &line, bool isDataRow, qint64 nowMs)
{
    if (!m_file.isOpen()) {
        return false;
    }
    const QByteArray octets = line.toUtf8();
    m_pending += octets;
    m_bytes += octets.size();
    if (isDataRow) {
        ++m_rows;
    }
    if (m_lastFlushMs < 0) {
        m_lastFlushMs = nowMs;
    }
    if (nowMs - m_lastFlushMs >= FlushIntervalMs || m_pending.size() >= pendingLimit) {
        m_lastFlushMs = nowMs;
        return flush();
    }
    return true;
}

bool ProcessDataRecorder::flush()
{
    if (!m_file.isOpen()) {
        return false;
    }
    if (!m_pending.isEmpty()) {
        if (m_file.write(m_pending) != m_pending.size()) {
            return fail();
        }
        m_pending.clear();
    }
    return m_file.flush() || fail();
}

bool ProcessDataRecorder::close()
{
    if (!m_file.isOpen()) {
        return m_error.isEmpty();
    }
    const bool written = flush();
    m_file.close();
    return written;
}

bool ProcessDataRecorder::fail()
{
    m_error = WholeFile::writeFailure(m_file);
    m_pending.clear();
    m_file.close();
    return false;
}
