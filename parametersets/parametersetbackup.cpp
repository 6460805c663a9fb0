#include "parametersets/parametersetbackup.h"

#include "devices/iolinkdevice.h"
#include "parametersets/isdulink.h"
#include "parametersets/parameterscope.h"
#include "parametersets/parametersetreading.h"

ParameterSetBackup::ParameterSetBackup(IOLinkDevice *device, const QString &path, QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_path(path)
    , m_link(new IsduLink(device, this))
{
    m_report.kind = ParameterSetReport::Backup;
    m_report.port = device ? device->identifier() : QString();
    m_report.file = path;
}

ParameterSetBackup::~ParameterSetBackup() = default;

void ParameterSetBackup::start()
{
    if (!m_link->isConnected() || !m_device->getIOLinkWrapper()) {
        // Like every other end, from the event loop.
        QMetaObject::invokeMethod(
            this, [this] { finish(tr("The sensor is not connected.")); }, Qt::QueuedConnection);
        return;
    }
    m_scope = std::make_unique<ParameterScope>(*m_device->getIOLinkWrapper());
    const int total = m_scope->getTargets().size() + 1;
    const QString step = tr("Reading the sensor's parameters");
    ParameterSetReading::read(
        m_link, *m_scope, this, [this, total, step](int done) { emit progress(done, total, step); },
        [this](const ParameterSetReading &reading) {
            onRead(reading.getSet(), reading.getIdsError());
        });
}

void ParameterSetBackup::onRead(const ParameterSet &set, const QString &idsError)
{
    m_set = set;
    if (!m_link->isConnected()) {
        finish(tr("The sensor was disconnected; nothing was saved."));
        return;
    }
    for (const ParameterSetEntry &entry : m_set.entries) {
        if (!entry.error.isEmpty()) {
            ParameterOutcome outcome(entry.index, entry.subindex, entry.id, entry.name,
                                     ParameterOutcome::Unreadable);
            outcome.reason = entry.error;
            m_report.outcomes.append(outcome);
        }
    }
    QString error;
    if (!m_set.save(m_path, &error)) {
        finish(error);
        return;
    }
    m_report.complete = true;
    QString message = tr("Saved %1 parameters in %2.")
                          .arg(m_set.entries.size() - m_report.outcomes.size())
                          .arg(m_path);
    if (!m_report.outcomes.isEmpty()) {
        message +=
            QLatin1Char(' ') + tr("Could not be read: %1 (the file names them with the reason).")
                                   .arg(m_report.outcomes.size());
    }
    if (!idsError.isEmpty()) {
        message += QLatin1Char(' ') + tr("The vendor and device id could not be read (%1); the "
                                         "file cannot be restored.")
                                          .arg(idsError);
    }
    finish(message);
}

void ParameterSetBackup::finish(const QString &message)
{
    m_report.message = message;
    emit finished();
}
