#include "parametersets/parametersetcomparison.h"

#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkdevice.h"
#include "iodd/iodevicet.h"
#include "menus/menuentry.h"
#include "parametersets/isdulink.h"
#include "parametersets/parametersetreading.h"
#include "parametersets/parametervalues.h"
#include "variables/variablewrapper.h"

#include <QLocale>

ParameterSetComparison::ParameterSetComparison(IOLinkDevice *device, const ParameterSet &file,
                                               QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_file(file)
    , m_againstDefaults(false)
    , m_link(new IsduLink(device, this))
{
    m_report.kind = ParameterSetReport::Compare;
    m_report.against = QStringLiteral("file");
    m_report.port = device ? device->identifier() : QString();
}

ParameterSetComparison::ParameterSetComparison(IOLinkDevice *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_againstDefaults(true)
    , m_link(new IsduLink(device, this))
{
    m_report.kind = ParameterSetReport::Compare;
    m_report.against = QStringLiteral("defaults");
    m_report.port = device ? device->identifier() : QString();
}

ParameterSetComparison::~ParameterSetComparison() = default;

void ParameterSetComparison::start()
{
    if (!m_link->isConnected() || !m_device->getIOLinkWrapper()) {
        // Like every other end, from the event loop.
        QMetaObject::invokeMethod(
            this, [this] { finish(tr("The sensor is not connected.")); }, Qt::QueuedConnection);
        return;
    }
    const IOLinkWrapper &model = *m_device->getIOLinkWrapper();
    m_scope = std::make_unique<ParameterScope>(model);
    m_values = std::make_unique<ParameterValues>(model, QLocale(model.getDocument()->language));
    const int total = m_scope->getTargets().size() + 1;
    const QString step = tr("Reading the sensor's parameters");
    ParameterSetReading::read(
        m_link, *m_scope, this, [this, total, step](int done) { emit progress(done, total, step); },
        [this](const ParameterSetReading &reading) { onRead(reading.getSet()); });
}

void ParameterSetComparison::onRead(const ParameterSet &sensor)
{
    if (!m_device || !m_device->getIOLinkWrapper()) {
        finish(tr("The sensor was disconnected."));
        return;
    }
    if (m_againstDefaults) {
        compareWithDefaults(sensor);
    } else {
        compareWithFile(sensor);
    }
}

void ParameterSetComparison::addDifference(const ParameterTarget &target, quint32 subindex,
                                           const QString &expected, const QString &now)
{
    ParameterOutcome outcome(target.index, quint8(subindex), target.id,
                             m_values->name(target, subindex), ParameterOutcome::Differs);
    outcome.expected = expected;
    outcome.sensor = now;
    m_report.outcomes.append(outcome);
    const QString text = m_againstDefaults ? tr("IODD default: %1").arg(expected)
                                           : tr("In the file: %1").arg(expected);
    // Every entry that shows the value, and those that show its whole record.
    for (MenuEntry *entry : m_device->getIOLinkWrapper()->getMenuEntries()) {
        if (entry->getVariableWrapper() && entry->getIndex() == target.index &&
            (entry->getSubindex() == subindex || entry->getSubindex() == 0)) {
            m_marks.append({entry, text});
        }
    }
}

void ParameterSetComparison::compareWithFile(const ParameterSet &sensor)
{
    m_report.file = m_file.iodd.fileName;
    for (const ParameterSetEntry &wanted : m_file.entries) {
        const ParameterTarget *target = m_scope->find(wanted.index, wanted.subindex);
        const ParameterSetEntry *read = sensor.find(wanted.index, wanted.subindex);
        if (!wanted.isRestorable()) {
            continue;
        }
        if (!target || !read) {
            ParameterOutcome missing(wanted.index, wanted.subindex, wanted.id, wanted.name,
                                     ParameterOutcome::NotInIodd);
            missing.expected = wanted.shown;
            m_report.outcomes.append(missing);
            continue;
        }
        if (!read->error.isEmpty()) {
            ParameterOutcome unreadable(wanted.index, wanted.subindex, wanted.id,
                                        m_values->name(*target, target->subindex),
                                        ParameterOutcome::Unreadable);
            unreadable.reason = read->error;
            m_report.outcomes.append(unreadable);
            continue;
        }
        if (read->octets == wanted.octets) {
            continue;
        }
        bool itemDiffers = false;
        const QList<quint32> subindexes = m_values->subindexesOf(*target);
        for (quint32 subindex : subindexes) {
            const QVariant expected = m_values->value(*target, wanted.octets, subindex);
            const QVariant now = m_values->value(*target, read->octets, subindex);
            if (expected != now) {
                itemDiffers = true;
                addDifference(*target, subindex, m_values->text(*target, subindex, expected),
                              m_values->text(*target, subindex, now));
            }
        }
        // Octets that differ where no value shows it (unused bits, a record whose items share
        // a subindex): the octets themselves.
        if (!itemDiffers) {
            addDifference(*target, target->subindex,
                          QString::fromLatin1(wanted.octets.toHex(' ').toUpper()),
                          QString::fromLatin1(read->octets.toHex(' ').toUpper()));
        }
    }
    m_report.outcomes << parametersNotInFile(*m_scope, m_file, *m_values);
    const int differences = m_report.count(ParameterOutcome::Differs);
    QString message = differences == 0 ? tr("The sensor's parameters are as in the file.")
                                       : tr("Differences from the file: %1.").arg(differences);
    if (m_file.sensor.hasIds && sensor.sensor.hasIds &&
        (m_file.sensor.vendorId != sensor.sensor.vendorId ||
         m_file.sensor.deviceId != sensor.sensor.deviceId)) {
        message += QLatin1Char(' ') + tr("The file is for vendor id %1, device id %2; the sensor "
                                         "has vendor id %3, device id %4.")
                                          .arg(m_file.sensor.vendorId)
                                          .arg(m_file.sensor.deviceId)
                                          .arg(sensor.sensor.vendorId)
                                          .arg(sensor.sensor.deviceId);
    }
    m_report.complete = differences == 0;
    finish(message);
}

void ParameterSetComparison::compareWithDefaults(const ParameterSet &sensor)
{
    for (const ParameterTarget &target : m_scope->getTargets()) {
        const ParameterSetEntry *read = sensor.find(target.index, target.subindex);
        if (!target.variable || !read || !read->error.isEmpty()) {
            continue;
        }
        const QList<quint32> subindexes = m_values->subindexesOf(target);
        for (quint32 subindex : subindexes) {
            const QVariant expected = target.variable->getDefault(subindex);
            if (!expected.isValid()) {
                continue;
            }
            const QVariant now = m_values->value(target, read->octets, subindex);
            if (expected != now) {
                addDifference(target, subindex, m_values->text(target, subindex, expected),
                              m_values->text(target, subindex, now));
            }
        }
    }
    const int differences = m_report.count(ParameterOutcome::Differs);
    m_report.complete = differences == 0;
    finish(differences == 0 ? tr("Every parameter with a default in the IODD is at its default.")
                            : tr("Differences from the IODD's defaults: %1.").arg(differences));
}

void ParameterSetComparison::finish(const QString &message)
{
    m_report.message = message;
    emit finished();
}
