#pragma once

#include "base/handovergate.h"

#include <QFileInfoList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

class IODDEntry;

// The quick scan of the catalogue's IODD files, on a worker thread of its own, so that neither
// a large folder nor a hostile file holds the UI. Each file read becomes an IODDEntry that is
// handed over at once, so that the catalogue fills as the results arrive. A newer scan makes
// the one under way stop after the file it reads.
class IoddScanner : public QObject
{
    Q_OBJECT

public:
    explicit IoddScanner(QObject *parent = nullptr);

    // Asks for the scan of these folders (each as IODDListModel::listIoddFiles lists it), in
    // this order, as scan number generation; any thread. The scan runs on the scanner's thread.
    void requestScan(quint64 generation, const QStringList &folders);
    // Ends the scan under way and every later one; once it has returned no entry is handed
    // over any more. Any thread.
    void stop() { m_handOver.stop(); }

signals:
    // One entry of a scan, already on the receiver's thread (the application's); the receiver
    // takes it over. inSearchPath: the entry is from the first folder of the scan.
    void entryRead(quint64 generation, IODDEntry *entry, bool inSearchPath);
    void scanFinished(quint64 generation);

private:
    void scan(quint64 generation, const QStringList &folders);
    bool isOutdated(quint64 generation) const;

    std::atomic<quint64> m_latest{0};
    HandOverGate m_handOver;
    // The files of other kinds already logged (on the scanner's thread only), so that rescans
    // do not log them again.
    QSet<QString> m_reportedOtherDocuments;
};
