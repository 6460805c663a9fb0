#include "devices/sensorevent.h"

#include "base/programidentity.h"
#include "iodd/documentelements.h"
#include "iodd/iodevicet.h"

#include <QCoreApplication>

namespace {

struct PortEvent
{
    quint16 code;
    SensorEvent::Severity severity;
    const char *text;
};

constexpr SensorEvent::Severity E = SensorEvent::Error;
constexpr SensorEvent::Severity N = SensorEvent::Notification;

// The events of the adapter's port, which no IODD describes, with their types. The dash in
// these texts is U+2013.
const PortEvent portEvents[] = {
    {0x1800, E, QT_TRANSLATE_NOOP("SensorEvent", "No Device (communication)")},
    {0x1801, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Startup parametrization error \u2013 check parameter")},
    {0x1802, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Incorrect VendorID \u2013 Inspection Level mismatch")},
    {0x1803, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Incorrect DeviceID \u2013 Inspection Level mismatch")},
    {0x1804, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Short circuit at C/Q \u2013 check wire connection")},
    {0x1805, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Overtemperature \u2013 check Master temperature and load")},
    {0x1806, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Short circuit at L+ \u2013 check wire connection")},
    {0x1807, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Overcurrent at L+ \u2013 check power supply (e.g. L1+)")},
    {0x1809, E,
     QT_TRANSLATE_NOOP("SensorEvent",
                       "Backup inconsistency \u2013 memory out of range (2048 octets)")},
    {0x180A, E, QT_TRANSLATE_NOOP("SensorEvent", "Backup inconsistency \u2013 identity fault")},
    {0x180B, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Backup inconsistency \u2013 Data Storage unspecific error")},
    {0x180C, E, QT_TRANSLATE_NOOP("SensorEvent", "Backup inconsistency \u2013 upload fault")},
    {0x180D, E, QT_TRANSLATE_NOOP("SensorEvent", "Parameter inconsistency \u2013 download fault")},
    {0x180E, E, QT_TRANSLATE_NOOP("SensorEvent", "P24 (Class B) missing or undervoltage")},
    {0x180F, E,
     QT_TRANSLATE_NOOP("SensorEvent",
                       "Short circuit at P24 (Class B) \u2013 check wire connection (e.g. L2+)")},
    {0x1810, E, QT_TRANSLATE_NOOP("SensorEvent", "Short circuit at I/Q \u2013 check wiring")},
    {0x1811, E,
     QT_TRANSLATE_NOOP("SensorEvent",
                       "Short circuit at C/Q (if digital output) \u2013 check wiring")},
    {0x1812, E, QT_TRANSLATE_NOOP("SensorEvent", "Overcurrent at I/Q \u2013 check load")},
    {0x1813, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Overcurrent at C/Q (if digital output) \u2013 check load")},
    {0x6000, E, QT_TRANSLATE_NOOP("SensorEvent", "Invalid cycle time")},
    {0x6001, E,
     QT_TRANSLATE_NOOP("SensorEvent", "Revision fault \u2013 incompatible protocol version")},
    {0x6002, E,
     QT_TRANSLATE_NOOP("SensorEvent", "ISDU batch failed \u2013 parameter inconsistency?")},
    {0xFF21, N, QT_TRANSLATE_NOOP("SensorEvent", "DL: Device plugged in \u2013 PD stop")},
    {0xFF22, N, QT_TRANSLATE_NOOP("SensorEvent", "Device communication lost")},
    {0xFF23, N, QT_TRANSLATE_NOOP("SensorEvent", "Data Storage identification mismatch")},
    {0xFF24, N, QT_TRANSLATE_NOOP("SensorEvent", "Data Storage buffer overflow")},
    {0xFF25, N, QT_TRANSLATE_NOOP("SensorEvent", "Data Storage parameter access denied")},
    {0xFF26, N, QT_TRANSLATE_NOOP("SensorEvent", "Port status changed")},
    {0xFF27, N,
     QT_TRANSLATE_NOOP("SensorEvent",
                       "Data Storage upload completed and new data object available")},
    {0xFF31, N, QT_TRANSLATE_NOOP("SensorEvent", "Incorrect Event signalling")},
    {0xFF91, N, QT_TRANSLATE_NOOP("SensorEvent", "Data Storage upload request")},
};

const char *const modeTexts[] = {
    nullptr,
    QT_TRANSLATE_NOOP("SensorEvent", "Single Shot"),
    QT_TRANSLATE_NOOP("SensorEvent", "Disappear"),
    QT_TRANSLATE_NOOP("SensorEvent", "Appear"),
};

const PortEvent *findPortEvent(quint16 code)
{
    for (const PortEvent &event : portEvents) {
        if (event.code == code) {
            return &event;
        }
    }
    return nullptr;
}

SensorEvent::Severity severityOfType(const QString &type)
{
    if (type.compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0) {
        return SensorEvent::Error;
    }
    if (type.compare(QLatin1String("Warning"), Qt::CaseInsensitive) == 0) {
        return SensorEvent::Warning;
    }
    if (type.compare(QLatin1String("Notification"), Qt::CaseInsensitive) == 0) {
        return SensorEvent::Notification;
    }
    return SensorEvent::UnknownSeverity;
}

// The texts of a text id in every language of the program; none where the id has no text.
QHash<QString, QString> textsOf(const IODeviceT &document, const QString &textId)
{
    QHash<QString, QString> texts;
    if (textId.isEmpty()) {
        return texts;
    }
    for (const QString &language : ProgramIdentity::languages()) {
        const QString text = document.translateIn(textId, language);
        if (text != QLatin1String("failed") && !text.isEmpty()) {
            texts.insert(language, text);
        }
    }
    return texts;
}

} // namespace

SensorEvent SensorEvent::describe(const IODeviceT *document, quint16 code, quint16 mode,
                                  quint16 qualifierType)
{
    SensorEvent event;
    event.time = QDateTime::currentDateTime();
    event.code = code;
    event.mode = mode;
    QString type;
    QString nameTextId;
    QString descriptionTextId;
    if (document) {
        // The device's own events come first in the list, then the standard ones it names.
        for (const EventEntry *entry : document->eventList) {
            if (entry->code == code && !entry->nameTextId.isEmpty()) {
                type = entry->type;
                nameTextId = entry->nameTextId;
                descriptionTextId = entry->descriptionTextId;
                break;
            }
        }
        // A standard event the IODD does not name is still the standard's.
        if (nameTextId.isEmpty() && document->standardDefinitions) {
            const EventCollectionT *standard =
                document->standardDefinitions->eventCollection.last();
            for (const EventDescT *entry : standard->event.items()) {
                if (quint16(entry->code.value.toUInt()) == code) {
                    type = entry->type.value;
                    nameTextId = entry->name.last()->textId.value;
                    descriptionTextId = entry->description.last()->textId.value;
                    break;
                }
            }
        }
        event.names = textsOf(*document, nameTextId);
        event.descriptions = textsOf(*document, descriptionTextId);
    }
    const PortEvent *portEvent = findPortEvent(code);
    event.tableText = portEvent ? portEvent->text : nullptr;
    event.severity = severityOfType(type);
    if (event.severity == UnknownSeverity && portEvent) {
        event.severity = portEvent->severity;
    }
    if (event.severity == UnknownSeverity && qualifierType >= Notification &&
        qualifierType <= Error) {
        event.severity = Severity(qualifierType);
    }
    return event;
}

QString SensorEvent::text(const QString &language) const
{
    const QString name = names.value(language);
    return name.isEmpty() ? fallbackName(code) : name;
}

QString SensorEvent::description(const QString &language) const
{
    return descriptions.value(language);
}

QString SensorEvent::fallbackName(quint16 code)
{
    const PortEvent *event = findPortEvent(code);
    return event ? tr(event->text) : tr("Undefined");
}

QString SensorEvent::codeText(quint16 code)
{
    return QStringLiteral("0x") +
           QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString SensorEvent::modeText(quint16 mode)
{
    if (mode >= SingleShot && mode <= Appears) {
        return tr(modeTexts[mode]);
    }
    return tr("Undefined");
}

QString SensorEvent::severityText(Severity severity)
{
    switch (severity) {
    case Error:
        return tr("Error");
    case Warning:
        return tr("Warning");
    case Notification:
        return tr("Notification");
    case UnknownSeverity:
        break;
    }
    return tr("Unknown");
}

QString SensorEvent::severityKey(Severity severity)
{
    switch (severity) {
    case Error:
        return QStringLiteral("error");
    case Warning:
        return QStringLiteral("warning");
    case Notification:
        return QStringLiteral("notification");
    case UnknownSeverity:
        break;
    }
    return QStringLiteral("unknown");
}
