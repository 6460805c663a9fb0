/*
 * Writes the parameters of a file into a sensor and reads them back to see what it took. The steps
 * follow one another through the link's callbacks: start(), checkIdentity(), readBefore(),
 * onBeforeRead(), the writes, readBack() and onReadBack(). In between, plan() gives each entry of
 * the file an outcome, and each planned write remembers the position of its outcome in the report,
 * so outcomes must not be moved or removed afterwards. A planned write counts as Written from the
 * start, and later steps correct that where it proves wrong. The ends, early or late, meet in
 * finish(), which emits finished() once.
 */
#include "parametersets/parametersetrestore.h"

#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkdevice.h"
#include "iodd/iodevicet.h"
#include "iodd/variable.h"
#include "parametersets/keptsets.h"
#include "parametersets/logcategory.h"
#include "parametersets/parametersetreading.h"
#include "parametersets/parametervalues.h"
#include "variables/variablewrapper.h"

#include <QDebug>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <memory>

namespace {

constexpr quint16 DirectParameterPageIndex = 0;

// plan() sets Written before a request is sent, so both states are mere expectations until
// onReadBack() has compared the octets.
bool isPending(ParameterOutcome::Status status)
{
    return status == ParameterOutcome::Written || status == ParameterOutcome::Unchanged;
}

// What keeps a restore from being complete.
bool isFailure(ParameterOutcome::Status status)
{
    // Unreadable, ReadOnly and NotInFile do not count as failures, as no write was planned for
    // them. A restore can thus be complete without having covered each parameter of the sensor.
    switch (status) {
    case ParameterOutcome::Refused:
    case ParameterOutcome::NotWritten:
    case ParameterOutcome::DiffersAfter:
    case ParameterOutcome::NotInIodd:
    case ParameterOutcome::Invalid:
        return true;
    default:
        return false;
    }
}

} // namespace

ParameterSetRestore::ParameterSetRestore(IOLinkDevice *device, const ParameterSet &file,
                                         const RestoreOptions &options, QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_file(file)
    , m_options(options)
    , m_link(new IsduLink(device, this))
{
    m_report.kind = ParameterSetReport::Restore;
    m_report.dryRun = options.dryRun;
    m_report.port = device ? device->identifier() : QString();
}

ParameterSetRestore::~ParameterSetRestore() = default;

IOLinkDevice *ParameterSetRestore::getDevice() const
{
    return m_device;
}

// Looked up anew at each use, because the device or its model can go during the restore. Without a
// document the failure texts show the bare code.
const IODeviceT *ParameterSetRestore::document() const
{
    return m_device && m_device->getIOLinkWrapper() ? m_device->getIOLinkWrapper()->getDocument()
                                                    : nullptr;
}

void ParameterSetRestore::step(const QString &text, int count)
{
    m_step = text;
    // The total can grow but not shrink. With 10 steps done of 12, a phase of 5 raises it to 15,
    // while a phase of 1 leaves it at 12.
    m_total = qMax(m_total, m_done + count);
    emit progress(m_done, m_total, m_step);
}

void ParameterSetRestore::advance()
{
    ++m_done;
    emit progress(m_done, m_total, m_step);
}

void ParameterSetRestore::start()
{
    if (!m_link->isConnected() || !m_device->getIOLinkWrapper()) {
        // Like every other end, from the event loop.
        QMetaObject::invokeMethod(
            this, [this] { stop(tr("The sensor is not connected. Nothing was written.")); },
            Qt::QueuedConnection);
        return;
    }
    const IOLinkWrapper &model = *m_device->getIOLinkWrapper();
    m_scope = std::make_unique<ParameterScope>(model);
    m_values = std::make_unique<ParameterValues>(model, QLocale(model.getDocument()->language));
    m_report.blockParameterisation = m_scope->hasBlockParameterisation();
    // Checking, reading before and reading back; the writes are known after the plan.
    const int reads = m_scope->getTargets().size() + 1;
    m_total = 1 + 2 * reads;
    step(tr("Checking the sensor"), 1);
    // Carries the answer from the result callback to the closing one, which share it and keep it
    // alive between them.
    auto page = std::make_shared<IsduResult>();
    m_link->run(
        {{IsduRequest::Read, DirectParameterPageIndex, 0, {}}},
        [this, page](int, const IsduResult &result) {
            advance();
            *page = result;
            return true;
        },
        [this, page] { checkIdentity(*page); });
}

// Compares the ids just read from the sensor with those in the file. Other ids end the restore,
// while another firmware or IODD revision only raises a question, so a file for another device is
// turned away before the user is asked anything.
void ParameterSetRestore::checkIdentity(const IsduResult &page)
{
    if (!m_file.sensor.hasIds) {
        stop(tr("The file names no vendor and device id, so it cannot be checked against the "
                "sensor. Nothing was written."));
        return;
    }
    SensorIdentityRecord ids;
    QString error;
    if (!takeSensorIds(page, document(), &ids, &error)) {
        stop(tr("The sensor's vendor and device id cannot be read (%1). Nothing was written.")
                 .arg(error));
        return;
    }
    if (ids.vendorId != m_file.sensor.vendorId || ids.deviceId != m_file.sensor.deviceId) {
        stop(tr("The file is for vendor id %1, device id %2; the sensor has vendor id %3, "
                "device id %4. Nothing was written.")
                 .arg(m_file.sensor.vendorId)
                 .arg(m_file.sensor.deviceId)
                 .arg(ids.vendorId)
                 .arg(ids.deviceId));
        return;
    }
    QStringList differences;
    const QString firmware = m_device->getFirmwareRevision();
    if (m_file.sensor.firmwareRevision != firmware) {
        differences << tr("The file was saved from firmware \"%1\"; the sensor has \"%2\".")
                           .arg(m_file.sensor.firmwareRevision, firmware);
    }
    const IoddReference current = ParameterSetReading::emptySet(*m_device).iodd;
    if (!m_file.iodd.isSameRevision(current)) {
        differences << tr("The file was saved with IODD revision %1; the sensor's IODD is %2.")
                           .arg(m_file.iodd.revisionText(), current.revisionText());
    }
    m_revisionDifferences = differences.join(QLatin1Char(' '));
    // The option skips the question but not the differences themselves, which onReadBack() still
    // adds to the message.
    if (differences.isEmpty() || m_options.acceptOtherRevision) {
        readBefore();
        return;
    }
    // From here no request is under way until answer() is called. The flag is set before the
    // signal, so that a receiver who answers at once is heard.
    m_waitingForAnswer = true;
    emit questionAsked(m_revisionDifferences + QStringLiteral("\n\n") +
                       tr("Restore it all the same?"));
}

void ParameterSetRestore::answer(bool goOn)
{
    // A second answer must not start the reading, and with it the writing, once more.
    if (!m_waitingForAnswer) {
        return;
    }
    m_waitingForAnswer = false;
    if (goOn) {
        readBefore();
    } else {
        stop(tr("Not restored: %1 Nothing was written.").arg(m_revisionDifferences));
    }
}

// Reads the whole scope and not just what the file names, because the result serves three ends: it
// is the set kept for an undo, it shows which values need no writing, and onReadBack() compares it
// with the sensor's later state.
void ParameterSetRestore::readBefore()
{
    step(tr("Reading the sensor's parameters"), m_scope->getTargets().size() + 1);
    ParameterSetReading::read(
        m_link, *m_scope, this, [this](int) { advance(); },
        [this](const ParameterSetReading &reading) { onBeforeRead(reading.getSet()); });
}

void ParameterSetRestore::onBeforeRead(const ParameterSet &before)
{
    // A copy, as the reading that owns the set is deleted after this callback.
    m_before = before;
    if (!m_link->isConnected()) {
        stop(tr("The sensor was disconnected. Nothing was written."));
        return;
    }
    // Must come before the checks below, which need the lists of writes and the outcomes it makes.
    plan();
    const bool writes = !m_writes.isEmpty() || !m_lockWrites.isEmpty();
    // Checked before the dry run, so a dry run tells of the lock too. If the locks could not be
    // read, the restore goes on, and a refusal then shows at the write itself.
    if (writes && m_scope->hasAccessLocks()) {
        const ParameterSetEntry *locks = m_before.find(ParameterScope::AccessLocksIndex, 0);
        if (locks && locks->error.isEmpty() &&
            ParameterScope::isParameterAccessLocked(locks->octets)) {
            // Has to come before stop(): the outcomes planned as Written would otherwise list
            // writes that were not sent.
            markNotWritten(tr("the sensor is locked"));
            stop(tr("The sensor is locked against parameter changes (Device Access Locks: "
                    "parameter access). Unlock it, then restore again. Nothing was written."));
            return;
        }
    }
    if (m_options.dryRun) {
        // Nothing is sent in a dry run, so complete only says that the file's entries fit the
        // IODD.
        const bool fits = std::none_of(m_report.outcomes.begin(), m_report.outcomes.end(),
                                       [](const ParameterOutcome &o) {
                                           return o.status == ParameterOutcome::NotInIodd ||
                                                  o.status == ParameterOutcome::Invalid;
                                       });
        m_report.complete = fits;
        m_report.message = tr("Dry run: %1 would be written, %2 are already as in the file. "
                              "Nothing was written.")
                               .arg(m_report.count(ParameterOutcome::WouldWrite))
                               .arg(m_report.count(ParameterOutcome::Unchanged));
        finish();
        return;
    }
    // With nothing to write the sensor is still read once more, so the report is made in
    // onReadBack() as after a real restore. No set is kept in this case.
    if (!writes) {
        readBack();
        return;
    }
    // On false, keepBefore() has already stopped the restore with its reason.
    if (!keepBefore()) {
        return;
    }
    // The two extra steps are the commands that open and close the download: 10 parameters and 1
    // access lock make 13 steps.
    step(tr("Writing the parameters"),
         m_writes.size() + m_lockWrites.size() + (m_scope->hasBlockParameterisation() ? 2 : 0));
    // If only the access locks differ, no download is opened, and writeOneByOne() leads on to
    // them.
    if (m_scope->hasBlockParameterisation() && !m_writes.isEmpty()) {
        writeInBlock();
    } else {
        writeOneByOne();
    }
}

// Returns an empty text when the octets fit, and also when there is nothing to measure them by.
QString ParameterSetRestore::misfit(const ParameterTarget &target, const QByteArray &octets) const
{
    const VariableWrapper *variable = target.variable;
    if (!variable) {
        return QString();
    }
    // A variable of this type that is addressed as a whole is measured by its whole payload,
    // anything else by the record at its subindex.
    const bool whole = target.subindex == 0 && variable->getVariable()->value->code == OtherCode;
    const VariableWrapper::Record *record =
        whole ? nullptr : variable->findBySubindex(target.subindex);
    const int length = whole    ? variable->toWholePayload().size()
                       : record ? int(record->byteLength)
                                : 0;
    // A string may be shorter than its longest; a length the IODD leaves open is not checked.
    const bool shorterFits = record && record->type == StringCode;
    // A length of 0 means that none is known. Where the IODD has 4 octets, 2 do not fit; a string
    // of at most 32 may have 5 octets, but not 33.
    if (length == 0 || octets.size() == length || (shorterFits && octets.size() < length)) {
        return QString();
    }
    return tr("%1 octets where the IODD has %2").arg(octets.size()).arg(length);
}

void ParameterSetRestore::plan()
{
    for (const ParameterSetEntry &entry : m_file.entries) {
        // Starts with the name and value as the file shows them, so an entry that the IODD does
        // not know can still be named in the report.
        ParameterOutcome outcome(entry.index, entry.subindex, entry.id, entry.name,
                                 ParameterOutcome::Unchanged);
        outcome.expected = entry.shown;
        const ParameterTarget *target = m_scope->find(entry.index, entry.subindex);
        // The first case that applies decides, so the order matters: an entry kept for information
        // is reported as read-only, even where the scope has no target for it.
        if (entry.readOnly) {
            outcome.status = ParameterOutcome::ReadOnly;
        } else if (!entry.error.isEmpty()) {
            outcome.status = ParameterOutcome::Unreadable;
            outcome.reason = tr("not read at the backup: %1").arg(entry.error);
        } else if (!target) {
            outcome.status = ParameterOutcome::NotInIodd;
            outcome.reason = tr("the IODD has no writable parameter at index %1, subindex %2")
                                 .arg(entry.index)
                                 .arg(entry.subindex);
        } else if (!target->unreadable.isEmpty()) {
            outcome.status = ParameterOutcome::Unreadable;
            outcome.reason = target->unreadable;
        } else if (const QString reason = misfit(*target, entry.octets); !reason.isEmpty()) {
            outcome.status = ParameterOutcome::Invalid;
            outcome.reason = reason;
        } else {
            outcome.name = m_values->name(*target, target->subindex);
            outcome.expected = m_values->shown(*target, entry.octets);
            const ParameterSetEntry *now = m_before.find(entry.index, entry.subindex);
            if (now && now->error.isEmpty()) {
                outcome.sensor = m_values->shown(*target, now->octets);
            }
            // The octets decide, not the shown texts. A parameter whose old value could not be
            // read is written as well, since nothing proves that it already holds the right one.
            if (now && now->error.isEmpty() && now->octets == entry.octets) {
                outcome.status = ParameterOutcome::Unchanged;
            } else {
                outcome.status =
                    m_options.dryRun ? ParameterOutcome::WouldWrite : ParameterOutcome::Written;
                // The size before the append below is the position this outcome will get: the
                // third entry of the file gets 2. Each pass must therefore append exactly one
                // outcome, and only after this line.
                const PlannedWrite write{m_report.outcomes.size(), *target, entry.octets};
                // Kept apart to be written last, because a lock set too early could make the
                // sensor refuse the parameters that follow.
                if (entry.index == ParameterScope::AccessLocksIndex) {
                    m_lockWrites.append(write);
                } else {
                    m_writes.append(write);
                }
            }
        }
        m_report.outcomes.append(outcome);
    }
    // In the IODD's order, which the file may not keep.
    const QList<ParameterTarget> &targets = m_scope->getTargets();
    const auto position = [&targets](const PlannedWrite &write) {
        for (int i = 0; i < targets.size(); ++i) {
            if (targets.at(i).index == write.target.index &&
                targets.at(i).subindex == write.target.subindex) {
                return i;
            }
        }
        // Puts a write without a target in the scope at the end. The writes planned above all have
        // theirs from the scope.
        return int(targets.size());
    };
    // Only the writes are sorted. The outcomes stay in the file's order, and each write still
    // finds its own by the stored position. Being stable, the sort leaves two entries for the same
    // parameter in the file's order, so the later one is written last.
    std::stable_sort(
        m_writes.begin(), m_writes.end(),
        [&](const PlannedWrite &a, const PlannedWrite &b) { return position(a) < position(b); });
    // Added behind the outcomes of the file, which leaves the positions stored in the writes
    // valid.
    m_report.outcomes << parametersNotInFile(*m_scope, m_file, *m_values);
}

// Saves the old values before the first write, since the sensor could not give them back
// afterwards. If that fails, the restore ends here rather than go on without a way back. An empty
// folder means that no set is wanted, as for an undo.
bool ParameterSetRestore::keepBefore()
{
    if (m_options.keepFolder.isEmpty()) {
        return true;
    }
    const QString path =
        KeptSets::newFilePath(m_options.keepFolder, m_before.sensor, m_before.time);
    QString error;
    // If the folder cannot be made, save() is not called and error stays empty, so the message
    // names the folder as the reason.
    if (!QDir().mkpath(m_options.keepFolder) || !m_before.save(path, &error)) {
        markNotWritten(tr("the sensor's set could not be kept"));
        stop(tr("The sensor's current set could not be kept in %1 (%2), so nothing was "
                "written.")
                 .arg(m_options.keepFolder, error.isEmpty() ? tr("no such folder") : error));
        return false;
    }
    qCInfo(lcParameterSets) << "Kept the sensor's set before the restore in" << path;
    // Set only after the file has been saved, because the controller offers an undo as soon as
    // this is not empty.
    m_report.keptSet = path;
    return true;
}

// Makes one request per write in the same order, because the result callbacks find the write by
// the position of its request.
QList<IsduRequest> ParameterSetRestore::writeRequests(const QList<PlannedWrite> &writes) const
{
    QList<IsduRequest> requests;
    for (const PlannedWrite &write : writes) {
        requests.append(
            {IsduRequest::Write, write.target.index, write.target.subindex, write.octets});
    }
    return requests;
}

void ParameterSetRestore::writeInBlock()
{
    const quint8 end = m_scope->getBlockEndCommand();
    const IsduRequest start{IsduRequest::Write, BlockCommand::SystemCommandIndex, 0,
                            QByteArray(1, char(BlockCommand::ParamDownloadStart))};
    const IsduRequest stop{IsduRequest::Write, BlockCommand::SystemCommandIndex, 0,
                           QByteArray(1, char(end))};
    const QList<IsduRequest> requests =
        QList<IsduRequest>{start} + writeRequests(m_writes) + QList<IsduRequest>{stop};
    // The commands frame the writes, so write k is at position k + 1. Three writes make five
    // requests: position 2 belongs to m_writes.at(1), and last is 4.
    const int last = requests.size() - 1;
    m_link->run(
        requests,
        [this, last, end](int position, const IsduResult &result) {
            advance();
            if (result.ok) {
                if (position > 0 && position < last) {
                    m_accepted.append(m_writes.at(position - 1).outcome);
                }
                return true;
            }
            const QString failure = failureText(result, document());
            if (position == 0) {
                m_blockFailure = tr("The sensor refused ParamDownloadStart (%1).").arg(failure);
            } else if (position == last) {
                m_blockFailure = tr("The sensor refused the parameter set as a whole at %1 (%2).")
                                     .arg(BlockCommand::name(end), failure);
            } else {
                // Of the three failures this is the only one that marks an outcome as Refused;
                // onBlockWritten() takes that as the sign that a download is still open.
                ParameterOutcome &outcome = m_report.outcomes[m_writes.at(position - 1).outcome];
                outcome.status = ParameterOutcome::Refused;
                outcome.reason = failure;
                m_blockFailure = tr("The sensor refused %1 (index %2, subindex %3: %4); the "
                                    "download was broken off with ParamBreak.")
                                     .arg(outcome.name)
                                     .arg(outcome.index)
                                     .arg(outcome.subindex)
                                     .arg(failure);
            }
            // One refusal spoils the whole download, so the remaining writes and the end command
            // are not wanted any more.
            return false;
        },
        [this] { onBlockWritten(); });
}

void ParameterSetRestore::onBlockWritten()
{
    // Without a failure the end command was accepted too, and the access locks follow outside the
    // download.
    if (m_blockFailure.isEmpty()) {
        writeAccessLocks();
        return;
    }
    // What the sensor took inside the download is dropped; the locks wait for a good set.
    markNotWritten(tr("dropped with the download"));
    // A refused write leaves the download open, and it has to be closed with ParamBreak. If the
    // start was refused, none was opened; if the end was refused, it is taken as over. In both
    // cases the reading back follows directly.
    const bool broken = std::any_of(
        m_report.outcomes.begin(), m_report.outcomes.end(),
        [](const ParameterOutcome &o) { return o.status == ParameterOutcome::Refused; });
    if (!broken) {
        readBack();
        return;
    }
    step(tr("Breaking off the download"), 1);
    m_link->run(
        {{IsduRequest::Write, BlockCommand::SystemCommandIndex, 0,
          QByteArray(1, char(BlockCommand::ParamBreak))}},
        [this](int, const IsduResult &result) {
            advance();
            if (!result.ok) {
                // A refused ParamBreak is only added to the message. The sensor is read back all
                // the same, which shows the state it is really in.
                m_blockFailure +=
                    QLatin1Char(' ') +
                    tr("ParamBreak was refused too (%1).").arg(failureText(result, document()));
            }
            return true;
        },
        [this] { readBack(); });
}

void ParameterSetRestore::markNotWritten(const QString &reason)
{
    for (const QList<PlannedWrite> *writes : {&m_writes, &m_lockWrites}) {
        for (const PlannedWrite &write : *writes) {
            ParameterOutcome &outcome = m_report.outcomes[write.outcome];
            // Changes only what still counts as Written, so a refused parameter keeps the reason
            // that the sensor gave.
            if (outcome.status == ParameterOutcome::Written) {
                outcome.status = ParameterOutcome::NotWritten;
                outcome.reason = reason;
            }
        }
    }
}

void ParameterSetRestore::writeOneByOne()
{
    // The ways with and without a download meet again in writeAccessLocks(), which leads on to
    // readBack().
    writeEach(m_writes, &ParameterSetRestore::writeAccessLocks);
}

void ParameterSetRestore::writeAccessLocks()
{
    writeEach(m_lockWrites, &ParameterSetRestore::readBack);
}

// Sends the writes one after another and then goes on with next. Unlike in a download, each write
// stands for itself: a refusal marks its own outcome, and the others are still sent.
void ParameterSetRestore::writeEach(const QList<PlannedWrite> &writes,
                                    void (ParameterSetRestore::*next)())
{
    m_link->run(
        writeRequests(writes),
        [this, writes](int position, const IsduResult &result) {
            advance();
            if (result.ok) {
                m_accepted.append(writes.at(position).outcome);
            } else {
                ParameterOutcome &outcome = m_report.outcomes[writes.at(position).outcome];
                outcome.status = ParameterOutcome::Refused;
                outcome.reason = failureText(result, document());
            }
            return true;
        },
        [this, next] { (this->*next)(); });
}

void ParameterSetRestore::readBack()
{
    // Without a connection nothing can be said about what the sensor holds, so no comparison is
    // tried.
    if (!m_link->isConnected()) {
        stop(tr("The sensor was disconnected during the restore; what it took is unknown."));
        return;
    }
    // Counts the whole scope and the page again, as in readBefore(), so that the two sets can be
    // compared entry by entry.
    step(tr("Reading back"), m_scope->getTargets().size() + 1);
    ParameterSetReading::read(
        m_link, *m_scope, this, [this](int) { advance(); },
        [this](const ParameterSetReading &reading) { onReadBack(reading.getSet()); });
}

// Settles the final status of each outcome from what the sensor holds now, then whether the sensor
// as a whole is as before, and last the message.
void ParameterSetRestore::onReadBack(const ParameterSet &after)
{
    // The connection can also end during the reading back, and the values below are shown by means
    // of the model.
    if (!m_device || !m_device->getIOLinkWrapper()) {
        stop(tr("The sensor was disconnected during the restore; what it took is unknown."));
        return;
    }
    for (ParameterOutcome &outcome : m_report.outcomes) {
        const ParameterTarget *target = m_scope->find(outcome.index, outcome.subindex);
        const ParameterSetEntry *wanted = m_file.find(outcome.index, outcome.subindex);
        const ParameterSetEntry *read = after.find(outcome.index, outcome.subindex);
        // Leaves out what no write was planned for. An outcome without a target, such as one that
        // the IODD does not know, has nothing to compare either.
        if (!target || !wanted || !read || outcome.status == ParameterOutcome::NotInFile ||
            outcome.status == ParameterOutcome::ReadOnly ||
            outcome.status == ParameterOutcome::Unreadable ||
            outcome.status == ParameterOutcome::Invalid) {
            continue;
        }
        if (!read->error.isEmpty()) {
            // A write that was accepted but cannot be read back is not proven, so it counts as a
            // difference. A refused one keeps its own status and reason.
            if (isPending(outcome.status)) {
                outcome.status = ParameterOutcome::DiffersAfter;
                outcome.reason = tr("could not be read back: %1").arg(read->error);
            }
            continue;
        }
        // Filled in for refused and dropped writes too, so the report shows what the sensor holds
        // in their place.
        outcome.readBack = m_values->shown(*target, read->octets);
        // The sensor may accept a write and yet store something else. If the file has 00 64 and
        // the sensor answers 00 50, the outcome becomes DiffersAfter with both values in its
        // reason.
        if (isPending(outcome.status) && read->octets != wanted->octets) {
            outcome.status = ParameterOutcome::DiffersAfter;
            outcome.reason = tr("the sensor holds %1 instead of %2")
                                 .arg(QString::fromLatin1(read->octets.toHex(' ').toUpper()),
                                      QString::fromLatin1(wanted->octets.toHex(' ').toUpper()));
        }
    }
    bool unchanged = true;
    for (const ParameterSetEntry &before : m_before.entries) {
        const ParameterSetEntry *now = after.find(before.index, before.subindex);
        // Covers each parameter read before, whether the file names it or not. One that failed
        // before must fail with the same text now, so a value that changes by itself makes this
        // false as well.
        unchanged = unchanged && now && now->error == before.error && now->octets == before.octets;
    }
    m_report.sensorUnchanged = unchanged;

    const int written = m_report.count(ParameterOutcome::Written);
    const int same = m_report.count(ParameterOutcome::Unchanged);
    m_report.complete = std::none_of(m_report.outcomes.begin(), m_report.outcomes.end(),
                                     [](const ParameterOutcome &o) { return isFailure(o.status); });
    QString state = unchanged ? tr("The sensor keeps its parameters as they were.")
                              : tr("The sensor's parameters are no longer as before.");
    // Comes before the other messages, as a failed download leaves the planned writes refused or
    // dropped and complete is false in any case. Here the user needs to know above all whether the
    // sensor was changed.
    if (!m_blockFailure.isEmpty()) {
        m_report.message = m_blockFailure + QLatin1Char(' ') + state;
    } else if (m_report.complete) {
        m_report.message = tr("Restored: %1 written, %2 already as in the file; everything "
                              "read back as in the file.")
                               .arg(written)
                               .arg(same);
    } else {
        const int refused = m_report.count(ParameterOutcome::Refused);
        const int differ = m_report.count(ParameterOutcome::DiffersAfter);
        const int missing =
            m_report.count(ParameterOutcome::NotInIodd) + m_report.count(ParameterOutcome::Invalid);
        m_report.message = tr("Restored in part: %1 written, %2 refused, %3 read back "
                              "otherwise, %4 not in the IODD or not fitting it.")
                               .arg(written)
                               .arg(refused)
                               .arg(differ)
                               .arg(missing);
    }
    // Follows each of the messages above, when the user agreed to another revision or the options
    // accepted it.
    if (!m_revisionDifferences.isEmpty()) {
        m_report.message += QLatin1Char(' ') + m_revisionDifferences;
    }
    finish();
}

// Ends the restore early and leaves the outcomes as they are. Where planned writes were not sent,
// markNotWritten() has to be called first.
void ParameterSetRestore::stop(const QString &message)
{
    m_report.complete = false;
    m_report.message = message;
    finish();
}

void ParameterSetRestore::finish()
{
    // The owner lets the job go on finished(), so a second call must not emit it again.
    if (m_finished) {
        return;
    }
    m_finished = true;
    // The total was an estimate, so the rest is made up here and the progress ends full, even
    // after an early stop.
    m_done = m_total;
    emit progress(m_done, m_total, m_step);
    qCInfo(lcParameterSets) << "Restore on" << m_report.port << ":" << m_report.message;
    emit finished();
}
