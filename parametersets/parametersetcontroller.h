#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class IOLinkDevice;
class MenuEntry;
class ParameterSet;
struct ParameterSetReport;

// The parameter sets as the views reach them (the context property `parameterSets`): save,
// restore, compare with a file or with the IODD's defaults, and undo the last restore of a
// sensor. One job at a time; its progress, its question and its report are properties. The
// differences of the last comparison are marked on the connected sensor's menu entries. The
// sets from before restores are kept in the program's data folder, which the shell names.
class ParameterSetController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(int progressDone READ getProgressDone NOTIFY progressChanged)
    Q_PROPERTY(int progressTotal READ getProgressTotal NOTIFY progressChanged)
    Q_PROPERTY(QString stepText READ getStepText NOTIFY progressChanged)
    // The question of a restore that waits for answerQuestion(); empty when none waits.
    Q_PROPERTY(QString question READ getQuestion NOTIFY questionChanged)
    // The last job's report: operation, port, file, complete, message, keptSet,
    // blockParameterisation, sensorUnchanged and the parameters with index, subindex, id,
    // name, status, expected, sensor, readBack and reason; empty before the first.
    Q_PROPERTY(QVariantMap report READ getReport NOTIFY reportChanged)
    // The device whose last restore can be undone, and the file that undoes it.
    Q_PROPERTY(QObject *undoDevice READ getUndoDevice NOTIFY undoChanged)
    Q_PROPERTY(QString undoFile READ getUndoFile NOTIFY undoChanged)
    Q_PROPERTY(int markedEntries READ getMarkedEntries NOTIFY marksChanged)

public:
    explicit ParameterSetController(const QString &dataFolder, QObject *parent = nullptr);
    ~ParameterSetController() override;

    bool isBusy() const;
    int getProgressDone() const { return m_progressDone; }
    int getProgressTotal() const { return m_progressTotal; }
    QString getStepText() const { return m_stepText; }
    QString getQuestion() const { return m_question; }
    QVariantMap getReport() const { return m_report; }
    QObject *getUndoDevice() const;
    QString getUndoFile() const { return m_undoFile; }
    int getMarkedEntries() const { return m_marks.size(); }
    // Where the sets from before restores go.
    QString getKeepFolder() const { return m_keepFolder; }

    // Each starts a job on a connected device (an IOLinkDevice) and returns false, with a
    // report that says why, when it cannot.
    Q_INVOKABLE bool saveParameters(QObject *device, const QUrl &file);
    Q_INVOKABLE bool restoreParameters(QObject *device, const QUrl &file);
    Q_INVOKABLE bool compareWithFile(QObject *device, const QUrl &file);
    Q_INVOKABLE bool compareWithDefaults(QObject *device);
    Q_INVOKABLE bool undoLastRestore(QObject *device);
    Q_INVOKABLE void answerQuestion(bool goOn);
    // Takes the marks of the last comparison off the menu entries.
    Q_INVOKABLE void clearComparison();
    // A file name for a set of the device: its product id and serial number.
    Q_INVOKABLE QString suggestedFileName(QObject *device) const;

signals:
    void busyChanged();
    void progressChanged();
    void questionChanged();
    void reportChanged();
    void undoChanged();
    void marksChanged();
    // A job has ended; its report is there.
    void finished();

private:
    IOLinkDevice *connectedDevice(QObject *device, const QString &operation);
    bool loadFile(const QString &path, const QString &operation, ParameterSet *set);
    bool startRestore(IOLinkDevice *device, const QString &path, bool undo);
    // Runs a job (a backup, restore or comparison) and then after(job), once it has ended.
    template<class Job>
    void run(Job *job, void (ParameterSetController::*after)(Job *) = nullptr);
    void afterRestore(class ParameterSetRestore *restore);
    void afterUndo(class ParameterSetRestore *restore);
    void afterComparison(class ParameterSetComparison *comparison);
    void onProgress(int done, int total, const QString &step);
    void setQuestion(const QString &question);
    void refuse(const QString &operation, const QString &message);
    void takeReport(const ParameterSetReport &report);
    void endJob();

    const QString m_keepFolder;
    QPointer<QObject> m_job;
    int m_progressDone = 0;
    int m_progressTotal = 0;
    QString m_stepText;
    QString m_question;
    QVariantMap m_report;
    QPointer<IOLinkDevice> m_undoDevice;
    QString m_undoFile;
    QList<QPointer<MenuEntry>> m_marks;
};
