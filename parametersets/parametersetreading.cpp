/*
 * Reads a sensor's parameters through an IsduLink as one list of requests and builds a
 * ParameterSet from the answers. The static read() creates the reading, connects it to the
 * caller's functions and lets it go after handing it over. start() puts the direct parameter page
 * first and then one read per readable target, and takeResult() finds the target of an answer by
 * its position alone, so the two must count in the same way. The free functions put failures into
 * words and decode the ids; the restore uses them as well.
 */
#include "parametersets/parametersetreading.h"

#include "devicemodel/iolinkwrapper.h"
#include "devices/iolinkdevice.h"
#include "iodd/iodevicet.h"
#include "parametersets/parametervalues.h"
#include "variables/variablewrapper.h"

#include <QFileInfo>
#include <QLocale>

namespace {

constexpr quint16 DirectParameterPageIndex = 0;

} // namespace

QString isduErrorText(quint16 code, const IODeviceT *document)
{
    // Pads to four hex digits: code 17 becomes "0x0011". The prefix is added after toUpper(), so
    // its x stays small.
    const QString number =
        QStringLiteral("0x") + QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
    const QString name = document ? document->isduErrorName(code) : QString();
    return name.isEmpty() ? number : number + QLatin1Char(' ') + name;
}

bool takeSensorIds(const IsduResult &page, const IODeviceT *document, SensorIdentityRecord *sensor,
                   QString *error)
{
    const QByteArray &octets = page.data;
    // The device id ends at octet 11, so 12 octets are the least that will do. On failure sensor
    // is left untouched.
    if (!page.ok || octets.size() < 12) {
        *error = page.ok ? ParameterSetReading::tr("the direct parameter page is too short")
                         : failureText(page, document);
        return false;
    }
    sensor->hasIds = true;
    // The high octet comes first: 0x01 and 0x02 give 0x0102, or 258. Without the casts to quint8
    // an octet from 0x80 up could be negative and spoil the higher bits.
    sensor->vendorId = quint8(octets.at(7)) << 8 | quint8(octets.at(8));
    sensor->deviceId =
        quint8(octets.at(9)) << 16 | quint8(octets.at(10)) << 8 | quint8(octets.at(11));
    return true;
}

QString failureText(const IsduResult &result, const IODeviceT *document)
{
    // Code 0 stands for a failure without an ISDU error. The link's text is then folded onto one
    // line, so it fits into a sentence.
    return result.isduError != 0 ? isduErrorText(result.isduError, document)
                                 : result.errorText.simplified();
}

// The targets are copied out of the scope. The device's model can go while the reading runs, so it
// is held by a guarded pointer and checked at each parameter's answer.
ParameterSetReading::ParameterSetReading(IsduLink *link, const ParameterScope &scope,
                                         QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_targets(scope.getTargets())
    , m_model(link->getDevice() ? link->getDevice()->getIOLinkWrapper() : nullptr)
{
}

ParameterSetReading::~ParameterSetReading() = default;

ParameterSet ParameterSetReading::emptySet(const IOLinkDevice &device)
{
    ParameterSet set;
    set.sensor.vendorName = device.getVendorName();
    set.sensor.productName = device.getProductName();
    set.sensor.productId = device.getProductId();
    set.sensor.serialNumber = device.getSerialNumber();
    set.sensor.hardwareRevision = device.getHardwareRevision();
    set.sensor.firmwareRevision = device.getFirmwareRevision();
    set.iodd.fileName = QFileInfo(device.getIoddPath()).fileName();
    set.time = QDateTime::currentDateTime();
    // Without a model the IODD's version, date and stamp and the language keep their defaults.
    // With one, last() takes for granted that the document has a documentInfo and a stamp.
    if (const IOLinkWrapper *model = device.getIOLinkWrapper()) {
        const IODeviceT *document = model->getDocument();
        set.iodd.version = document->documentInfo.last()->version.value;
        set.iodd.date = document->documentInfo.last()->releaseDate.value;
        set.iodd.stamp = document->stamp.last()->crc.value;
        set.language = document->language;
    }
    return set;
}

void ParameterSetReading::read(IsduLink *link, const ParameterScope &scope, QObject *owner,
                               const std::function<void(int)> &progress,
                               const std::function<void(const ParameterSetReading &)> &done)
{
    auto *reading = new ParameterSetReading(link, scope, owner);
    // With owner as the context of both connections, neither function is called once owner is
    // gone. progress may be empty, done may not.
    connect(reading, &ParameterSetReading::progress, owner, [progress](int step) {
        if (progress) {
            progress(step);
        }
    });
    connect(reading, &ParameterSetReading::finished, owner, [reading, done] {
        // The deletion waits for the event loop, so done can still use the reading, but must copy
        // what it wants to keep.
        reading->deleteLater();
        done(*reading);
    });
    reading->start();
}

void ParameterSetReading::start()
{
    IOLinkDevice *device = m_link->getDevice();
    m_set = device ? emptySet(*device) : ParameterSet();
    if (m_model) {
        m_values = std::make_unique<ParameterValues>(*m_model, QLocale(m_set.language));
    }
    // The page has to stay at position 0, where takeResult() expects it.
    QList<IsduRequest> requests{{IsduRequest::Read, DirectParameterPageIndex, 0, {}}};
    for (const ParameterTarget &target : m_targets) {
        // A target known to be unreadable gets no request, so the positions after 0 count readable
        // targets only.
        if (target.unreadable.isEmpty()) {
            requests.append({IsduRequest::Read, target.index, target.subindex, {}});
        }
    }
    const int total = requests.size();
    m_link->run(
        requests,
        [this, total](int position, const IsduResult &result) {
            const bool goOn = takeResult(position, result);
            emit progress(position + 1, total);
            return goOn;
        },
        [this] { emit finished(); });
}

bool ParameterSetReading::takeResult(int position, const IsduResult &result)
{
    if (position == 0) {
        // A failed read of the ids is noted in m_idsError and does not end the reading.
        takeSensorIds(result, m_model ? m_model->getDocument() : nullptr, &m_set.sensor,
                      &m_idsError);
        // The targets that cannot be read come in their place in the IODD's order.
        for (const ParameterTarget &target : m_targets) {
            ParameterSetEntry entry;
            entry.index = target.index;
            entry.subindex = target.subindex;
            entry.id = target.id;
            entry.error = target.unreadable;
            // One entry per target in the same order, so entry i belongs to target i; the search
            // below depends on it.
            m_set.entries.append(entry);
        }
        return true;
    }
    // The position-th readable target.
    int readable = 0;
    ParameterSetEntry *entry = nullptr;
    const ParameterTarget *target = nullptr;
    for (int i = 0; i < m_targets.size(); ++i) {
        // Unreadable targets are not counted. With A, an unreadable B and C, position 2 is C: A
        // counts 1, B is skipped, C counts 2, and its entry is the one at i = 2.
        if (m_targets.at(i).unreadable.isEmpty() && ++readable == position) {
            entry = &m_set.entries[i];
            target = &m_targets.at(i);
            break;
        }
    }
    if (!entry) {
        return true;
    }
    // The model can be deleted between two answers. The names, the values and the target's
    // variable depend on it, so the reading ends here.
    if (!m_model || !m_values || !target->variable) {
        entry->error = tr("The sensor was disconnected.");
        return false;
    }
    ParameterValues &values = *m_values;
    entry->name = values.name(*target, target->subindex);
    // One parameter that fails keeps its reason in its entry, and the reading goes on with the
    // next.
    if (!result.ok) {
        entry->error = failureText(result, m_model->getDocument());
        return true;
    }
    entry->octets = result.data;
    target->variable->setDataFromDevice(target->subindex, result.data);
    entry->shown = values.shown(*target, result.data);
    const QList<quint32> items = values.subindexesOf(*target);
    // Items are listed where they add something: when there are several, or when a single one has
    // another subindex than the target. A plain value whose only item is the target itself gets
    // none.
    if (items.size() > 1 || (items.size() == 1 && items.first() != target->subindex)) {
        for (quint32 subindex : items) {
            entry->items.append(
                {subindex, values.name(*target, subindex),
                 values.text(*target, subindex, values.value(*target, result.data, subindex))});
        }
    }
    return true;
}
