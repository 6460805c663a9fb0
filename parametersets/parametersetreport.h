#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class ParameterScope;
class ParameterSet;
class ParameterValues;

// What a restore or a comparison found for one parameter.
struct ParameterOutcome
{
    enum Status
    {
        // Restore.
        Written,      // written and read back as in the file
        Unchanged,    // the sensor held the file's value already
        WouldWrite,   // a dry run: would be written
        Refused,      // the sensor refused the write (reason)
        NotWritten,   // the download was broken off or refused as a whole, or the restore
                      // stopped
        DiffersAfter, // read back otherwise than the file has it
                      // Restore and comparison.
        NotInIodd,    // the IODD has no such parameter
        Invalid,      // the file's octets do not fit the parameter
        Unreadable,   // could not be read from the sensor, or not at the backup (reason)
        ReadOnly,     // in the file for information, never written
        NotInFile,    // a parameter of the IODD that the file lacks
                      // Comparison.
        Differs,
    };

    ParameterOutcome() = default;
    ParameterOutcome(quint16 index, quint8 subindex, const QString &id, const QString &name,
                     Status status)
        : index(index)
        , subindex(subindex)
        , id(id)
        , name(name)
        , status(status)
    {
    }

    quint16 index = 0;
    quint8 subindex = 0;
    QString id;
    QString name;
    Status status = Unchanged;
    // The value of the file (or the IODD's default), the sensor's before the restore (or now),
    // and after it, as shown.
    QString expected;
    QString sensor;
    QString readBack;
    QString reason;

    // "written", "unchanged", "would write" and so on.
    static QString statusName(Status status);
};

// A NotInFile outcome for every parameter of the scope that the file lacks, named by values.
QList<ParameterOutcome> parametersNotInFile(const ParameterScope &scope, const ParameterSet &file,
                                            const ParameterValues &values);

// The outcome of a backup, a restore or a comparison on one port.
struct ParameterSetReport
{
    enum Kind
    {
        Backup,
        Restore,
        Compare
    };

    Kind kind = Restore;
    QString port;
    QString file;
    // A comparison: "file" or "defaults".
    QString against;
    // Backup: the file was saved. Restore: every parameter of the file was written or
    // unchanged, and read back as in the file. Comparison: the sensor equals the file.
    bool complete = false;
    // What happened, in words.
    QString message;
    bool dryRun = false;
    bool blockParameterisation = false;
    // The sensor's set from before the restore, kept for an undo.
    QString keptSet;
    // After a download broken off or refused: the sensor reads back as before the restore.
    bool sensorUnchanged = false;
    QList<ParameterOutcome> outcomes;

    int count(ParameterOutcome::Status status) const;
    QJsonObject toJson() const;
};
