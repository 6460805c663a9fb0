/*
 * Runs one backup, restore or comparison at a time for the views and turns its outcome into
 * properties and signals. A request first passes connectedDevice(), which turns it away while a
 * job runs or without a connected device. Then run() connects the job, starts it and, once it has
 * finished, takes its report, calls the matching after-step and ends the job. A request that
 * cannot start goes through refuse() instead, so a report and finished() come either way. The undo
 * file and the comparison marks outlast the job that made them, so the device and the menu entries
 * are held by guarded pointers.
 */
#include "parametersets/parametersetcontroller.h"

#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkdevice.h"
#include "menus/menuentry.h"
#include "parametersets/keptsets.h"
#include "parametersets/parameterset.h"
#include "parametersets/parametersetbackup.h"
#include "parametersets/parametersetcomparison.h"
#include "parametersets/parametersetreading.h"
#include "parametersets/parametersetreport.h"
#include "parametersets/parametersetrestore.h"

#include <QFileInfo>

namespace {

const QString backupOperation = QStringLiteral("backup");
const QString restoreOperation = QStringLiteral("restore");
const QString compareOperation = QStringLiteral("compare");

QString localPath(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

} // namespace

ParameterSetController::ParameterSetController(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_keepFolder(KeptSets::folder(dataFolder))
{
}

ParameterSetController::~ParameterSetController()
{
    // Entries that are still alive would otherwise keep a comparison text that no list refers to
    // any more.
    clearComparison();
}

bool ParameterSetController::isBusy() const
{
    // A QPointer, so a job deleted from elsewhere no longer counts as running.
    return m_job;
}

QObject *ParameterSetController::getUndoDevice() const
{
    return m_undoDevice;
}

void ParameterSetController::refuse(const QString &operation, const QString &message)
{
    // Has the basic keys of a job's report with an empty parameter list, so a view can read a
    // refusal like any other report.
    m_report = QVariantMap{{"operation", operation},
                           {"complete", false},
                           {"message", message},
                           {"parameters", QVariantList()}};
    emit reportChanged();
    emit finished();
}

// On null the refusal has been reported already, so the caller just returns false.
IOLinkDevice *ParameterSetController::connectedDevice(QObject *object, const QString &operation)
{
    if (isBusy()) {
        refuse(operation, tr("A parameter set job is still running."));
        return nullptr;
    }
    auto *device = qobject_cast<IOLinkDevice *>(object);
    // The connected state alone is not enough: the jobs work from the IODD model that the wrapper
    // holds.
    if (!device || device->getState() != QLatin1String("connected") ||
        !device->getIOLinkWrapper()) {
        refuse(operation, tr("No sensor is connected."));
        return nullptr;
    }
    return device;
}

bool ParameterSetController::loadFile(const QString &path, const QString &operation,
                                      ParameterSet *set)
{
    QString error;
    if (!ParameterSet::load(path, set, &error)) {
        refuse(operation, error);
        return false;
    }
    return true;
}

template<class Job>
void ParameterSetController::run(Job *job, void (ParameterSetController::*after)(Job *))
{
    connect(job, &Job::progress, this, &ParameterSetController::onProgress);
    connect(job, &Job::finished, this, [this, job, after] {
        // The report comes first and endJob() last, so a view woken by finished() finds the new
        // report, marks and undo file in place.
        takeReport(job->getReport());
        if (after) {
            (this->*after)(job);
        }
        // Deleted later, because the job is still emitting the signal that led here.
        job->deleteLater();
        endJob();
    });
    // Set before start(): if a job ended within start(), a later assignment would leave the
    // controller busy with a finished job.
    m_job = job;
    m_progressDone = 0;
    m_progressTotal = 0;
    m_stepText.clear();
    emit progressChanged();
    emit busyChanged();
    job->start();
}

bool ParameterSetController::saveParameters(QObject *object, const QUrl &file)
{
    IOLinkDevice *device = connectedDevice(object, backupOperation);
    if (!device) {
        return false;
    }
    QString path = localPath(file);
    // Fills in a missing suffix only: "set" becomes "set.json", while "set.txt" stays as it is.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".json");
    }
    run(new ParameterSetBackup(device, path, this));
    return true;
}

bool ParameterSetController::restoreParameters(QObject *object, const QUrl &file)
{
    IOLinkDevice *device = connectedDevice(object, restoreOperation);
    return device && startRestore(device, localPath(file), false);
}

bool ParameterSetController::undoLastRestore(QObject *object)
{
    IOLinkDevice *device = connectedDevice(object, restoreOperation);
    if (!device) {
        return false;
    }
    // The guarded pointer turns null when its device is deleted and then matches no device, so the
    // kept set does not go to another one.
    if (device != m_undoDevice || m_undoFile.isEmpty()) {
        refuse(restoreOperation, tr("There is no restore of this sensor to undo."));
        return false;
    }
    return startRestore(device, m_undoFile, true);
}

bool ParameterSetController::startRestore(IOLinkDevice *device, const QString &path, bool undo)
{
    ParameterSet set;
    // Loaded before the marks are cleared, so a file that cannot be read leaves the last
    // comparison standing.
    if (!loadFile(path, restoreOperation, &set)) {
        return false;
    }
    clearComparison();
    RestoreOptions options;
    // The set of an undo is the sensor's own from a moment ago.
    options.acceptOtherRevision = undo;
    // With an empty folder the restore keeps no set of its own, so an undo cannot itself be
    // undone.
    options.keepFolder = undo ? QString() : m_keepFolder;
    auto *restore = new ParameterSetRestore(device, set, options, this);
    connect(restore, &ParameterSetRestore::questionAsked, this,
            &ParameterSetController::setQuestion);
    run(restore, undo ? &ParameterSetController::afterUndo : &ParameterSetController::afterRestore);
    return true;
}

void ParameterSetController::afterRestore(ParameterSetRestore *restore)
{
    // Goes by the kept set and not by complete, since a restore that failed halfway may have
    // changed the sensor too. A restore that kept no set leaves the earlier undo on offer.
    const QString kept = restore->getReport().keptSet;
    if (!kept.isEmpty()) {
        m_undoDevice = restore->getDevice();
        m_undoFile = kept;
        emit undoChanged();
    }
}

void ParameterSetController::afterUndo(ParameterSetRestore *restore)
{
    // After an incomplete undo the file stays on offer, so the undo can be tried again.
    if (restore->getReport().complete) {
        m_undoDevice = nullptr;
        m_undoFile.clear();
        emit undoChanged();
    }
}

bool ParameterSetController::compareWithFile(QObject *object, const QUrl &file)
{
    IOLinkDevice *device = connectedDevice(object, compareOperation);
    ParameterSet set;
    // The device is tested first, so that after one refusal loadFile() does not run and report a
    // second one.
    if (!device || !loadFile(localPath(file), compareOperation, &set)) {
        return false;
    }
    clearComparison();
    run(new ParameterSetComparison(device, set, this), &ParameterSetController::afterComparison);
    return true;
}

bool ParameterSetController::compareWithDefaults(QObject *object)
{
    IOLinkDevice *device = connectedDevice(object, compareOperation);
    if (!device) {
        return false;
    }
    clearComparison();
    run(new ParameterSetComparison(device, this), &ParameterSetController::afterComparison);
    return true;
}

void ParameterSetController::afterComparison(ParameterSetComparison *comparison)
{
    for (const ParameterSetComparison::Mark &mark : comparison->getMarks()) {
        // A mark without a menu entry is passed over, so markedEntries can be lower than the
        // number of marks.
        if (mark.entry) {
            mark.entry->setComparisonText(mark.text);
            m_marks.append(mark.entry);
        }
    }
    emit marksChanged();
}

void ParameterSetController::clearComparison()
{
    if (m_marks.isEmpty()) {
        return;
    }
    for (const QPointer<MenuEntry> &entry : m_marks) {
        if (entry) {
            entry->setComparisonText(QString());
        }
    }
    m_marks.clear();
    emit marksChanged();
}

void ParameterSetController::answerQuestion(bool goOn)
{
    // The question is emptied before the answer is passed on, so a second call finds none and does
    // nothing. A "no" ends the restore within answer().
    auto *restore = qobject_cast<ParameterSetRestore *>(m_job.data());
    if (restore && !m_question.isEmpty()) {
        setQuestion(QString());
        restore->answer(goOn);
    }
}

QString ParameterSetController::suggestedFileName(QObject *object) const
{
    auto *device = qobject_cast<IOLinkDevice *>(object);
    if (!device) {
        return QStringLiteral("parameters.json");
    }
    // Needs no request to the sensor, as emptySet() asks only the device object and its model.
    return KeptSets::sensorName(ParameterSetReading::emptySet(*device).sensor) +
           QStringLiteral(".json");
}

void ParameterSetController::onProgress(int done, int total, const QString &step)
{
    m_progressDone = done;
    m_progressTotal = total;
    m_stepText = step;
    emit progressChanged();
}

void ParameterSetController::setQuestion(const QString &question)
{
    if (question != m_question) {
        m_question = question;
        emit questionChanged();
    }
}

void ParameterSetController::takeReport(const ParameterSetReport &report)
{
    m_report = report.toJson().toVariantMap();
    emit reportChanged();
}

void ParameterSetController::endJob()
{
    // Cleared before the signals, so a view that reacts to them can start the next job at once.
    // The question is emptied as well, in case the restore ended while one was open.
    m_job = nullptr;
    setQuestion(QString());
    emit busyChanged();
    emit finished();
}
