#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A recording file that grows row by row as the process data arrives. Rows are collected and
// handed to the system at least once a second (and whenever a few kilobytes have come
// together), so that a crash or a lost sensor costs at most the last second, while memory
// stays the same however long the recording runs.
class ProcessDataRecorder
{
public:
    // At most this long between a row and the moment the system has it.
    static constexpr qint64 FlushIntervalMs = 1000;

    ProcessDataRecorder() = default;
    ~ProcessDataRecorder();
    ProcessDataRecorder(const ProcessDataRecorder &) = delete;
    ProcessDataRecorder &operator=(const ProcessDataRecorder &) = delete;

    // Creates (or empties) the file; false with the reason when it cannot be written.
    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_file.isOpen(); }
    QString getPath() const { return m_file.fileName(); }

    // Appends one line; nowMs is a monotonic time in ms that decides when the lines collected
    // go to the file. A data row counts as a row, an event or header line does not. False
    // once writing has failed (the reason in getError()); the file is then closed.
    bool append(const QString &line, bool isDataRow, qint64 nowMs);
    // Hands what has been collected to the system; false when that fails.
    bool flush();
    // Flushes and closes; false when the last lines could not be written.
    bool close();

    qint64 getRows() const { return m_rows; }
    // The size of the file with the lines still collected.
    qint64 getBytes() const { return m_bytes; }
    QString getError() const { return m_error; }

private:
    bool fail();

    QFile m_file;
    QByteArray m_pending;
    qint64 m_lastFlushMs = -1;
    qint64 m_rows = 0;
    qint64 m_bytes = 0;
    QString m_error;
};
