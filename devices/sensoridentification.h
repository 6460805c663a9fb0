#pragma once

#include <QString>
#include <QStringList>

class LibraryCallWatch;

// What an IO-Link sensor tells about itself through the adapter.
struct SensorIdentity
{
    bool adapterAnswered = false; // an adapter answered the search on the port
    bool identified = false;      // and its port reached communication with a sensor
    QString vendorName;
    QString productId;
    QString productName;
    QString serialNumber;
    QString hardwareRevision;
    QString firmwareRevision;
    // The identification strings that could not be read because the exchange failed (not
    // because the sensor refused the index): "index: reason".
    QStringList failedReads;
};

// Wakes the sensor behind the adapter on one COM port number and reads its identification
// strings, then puts the port to rest and closes the link again. Blocks the calling thread for
// the library's exchanges (seconds when nothing answers); the caller makes sure that nobody
// else uses the port meanwhile.
class SensorIdentification
{
public:
    static constexpr int IdReadAttempts = 4;

    // Every library call is marked in watch when one is given, for a caller that will not
    // wait for an adapter that stopped answering.
    static SensorIdentity identify(int portNumber, const QString &manufacturer,
                                   LibraryCallWatch *watch = nullptr);

    // One identification string: up to IdReadAttempts reads; empty after the last failure,
    // with *failure (when given) set to the reason unless the sensor answered with an ISDU
    // error. The octets up to the first zero are taken as Latin-1.
    static QString readIdString(quint16 link, quint16 index, quint8 subindex,
                                LibraryCallWatch *watch = nullptr, QString *failure = nullptr);
};
