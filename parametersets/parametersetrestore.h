#pragma once

#include "parametersets/isdulink.h"
#include "parametersets/parameterscope.h"
#include "parametersets/parameterset.h"
#include "parametersets/parametersetreport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class IODeviceT;
class IOLinkDevice;
class ParameterValues;

struct RestoreOptions
{
    // Checks, reads and tells what would be written; writes nothing.
    bool dryRun = false;
    // A file of another firmware or IODD revision is restored without asking.
    bool acceptOtherRevision = false;
    // Where the sensor's set from before the restore is kept for an undo; empty: not kept
    // (an undo restores a kept set and keeps none itself).
    QString keepFolder;
};

// Writes a parameter set file to a connected sensor. First the identity: the vendor and
// device id must match, and a file of another firmware or IODD revision is written only after
// questionAsked was answered yes. Then the sensor's current set is read and kept in the keep
// folder, and a locked sensor (Device Access Locks) is left alone. The parameters that differ
// from the file are written in the IODD's order, Device Access Locks last: inside block
// parameterisation where the IODD declares it (a refused write ends the download with
// ParamBreak, so that the sensor takes none), else one after another. At the end everything
// is read back and compared with the file. Nothing here waits: every step follows from the
// event loop. Lives on the device's thread.
class ParameterSetRestore : public QObject
{
    Q_OBJECT

public:
    ParameterSetRestore(IOLinkDevice *device, const ParameterSet &file,
                        const RestoreOptions &options, QObject *parent = nullptr);
    ~ParameterSetRestore() override;

    void start();
    // The answer to questionAsked: go on, or stop before anything is written.
    void answer(bool goOn);
    IOLinkDevice *getDevice() const;
    const ParameterSetReport &getReport() const { return m_report; }

signals:
    void questionAsked(QString question);
    void progress(int done, int total, QString step);
    void finished();

private:
    struct PlannedWrite
    {
        int outcome;
        ParameterTarget target;
        QByteArray octets;
    };

    void checkIdentity(const IsduResult &page);
    void readBefore();
    void onBeforeRead(const ParameterSet &before);
    // The outcome of every file entry, and what has to be written.
    void plan();
    bool keepBefore();
    void writeInBlock();
    void onBlockWritten();
    void writeOneByOne();
    void writeAccessLocks();
    // One write after another, each refusal noted; then next.
    void writeEach(const QList<PlannedWrite> &writes, void (ParameterSetRestore::*next)());
    void readBack();
    void onReadBack(const ParameterSet &after);
    void stop(const QString &message);
    void finish();
    void step(const QString &text, int count);
    void advance();
    QString misfit(const ParameterTarget &target, const QByteArray &octets) const;
    QList<IsduRequest> writeRequests(const QList<PlannedWrite> &writes) const;
    void markNotWritten(const QString &reason);
    const IODeviceT *document() const;

    QPointer<IOLinkDevice> m_device;
    const ParameterSet m_file;
    const RestoreOptions m_options;
    IsduLink *m_link;
    std::unique_ptr<ParameterScope> m_scope;
    std::unique_ptr<ParameterValues> m_values;
    ParameterSet m_before;
    ParameterSetReport m_report;
    QString m_revisionDifferences;
    bool m_waitingForAnswer = false;
    QList<PlannedWrite> m_writes;
    QList<PlannedWrite> m_lockWrites;
    // Outcomes whose write the sensor took (in block mode: before the end of the download).
    QList<int> m_accepted;
    QString m_blockFailure;
    bool m_finished = false;
    int m_done = 0;
    int m_total = 0;
    QString m_step;
};
