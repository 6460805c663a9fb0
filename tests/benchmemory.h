#pragma once

// What the benchmarks read of their own memory (Linux): the resident size and the heap in use.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

namespace BenchMemory {

// VmRSS of /proc/self/status in KiB; -1 where it cannot be read.
inline qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

// The octets the allocator has handed out and not had back.
inline qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

} // namespace BenchMemory
