#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>

class IODeviceT;

// One event that a sensor or its port reported, with what the user is told about it: its
// name and description from the IODD in every language the program offers (or the port event
// table's text), its severity and its mode.
struct SensorEvent
{
    Q_DECLARE_TR_FUNCTIONS(SensorEvent)

public:
    enum Severity
    {
        UnknownSeverity = 0,
        Notification = 1,
        Warning = 2,
        Error = 3,
    };
    // The MODE bits of the event qualifier.
    enum Mode
    {
        SingleShot = 1,
        Disappears = 2,
        Appears = 3,
    };

    QDateTime time;
    quint16 code = 0;
    quint16 mode = 0;
    Severity severity = UnknownSeverity;
    // By language code; empty where the IODD has no text for the event.
    QHash<QString, QString> names;
    QHash<QString, QString> descriptions;
    // The port event table's text, untranslated; null for a code the table lacks.
    const char *tableText = nullptr;
    // The device that reported it.
    QString deviceId;
    QString deviceName;

    // Describes an event with the texts and types of document (the IODD's own events, then the
    // standard events; null: none), else the port event table, else the qualifier's TYPE bits.
    static SensorEvent describe(const IODeviceT *document, quint16 code, quint16 mode,
                                quint16 qualifierType);

    // The name in the language: the IODD's, else the table's (translated into the UI
    // language), else "Undefined".
    QString text(const QString &language) const;
    QString description(const QString &language) const;
    // The name where the IODD has none: the table's text, else "Undefined".
    static QString fallbackName(quint16 code);

    // "0x1809".
    static QString codeText(quint16 code);
    static QString modeText(quint16 mode);
    static QString severityText(Severity severity);
    // The severity as a word that does not change with the language, for views and exports:
    // "error", "warning", "notification" or "unknown".
    static QString severityKey(Severity severity);
};

Q_DECLARE_METATYPE(SensorEvent)
