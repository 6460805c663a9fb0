#pragma once

#include <QString>

// What an IO-Link sensor tells about itself through the adapter.
struct SensorIdentity
{
    bool identified = false; // an adapter answered and its port reached communication
    QString vendorName;
    QString productId;
    QString productName;
    QString serialNumber;
    QString hardwareRevision;
    QString firmwareRevision;
};

// Wakes the sensor behind the adapter on one COM port number and reads its identification
// strings, then puts the port to rest and closes the link again. Blocks the calling thread for
// the library's exchanges (seconds when nothing answers); the caller makes sure that nobody
// else uses the port meanwhile.
class SensorIdentification
{
public:
    static constexpr int IdReadAttempts = 4;

    static SensorIdentity identify(int portNumber, const QString &manufacturer);

    // One identification string: up to IdReadAttempts reads; empty after the last failure.
    // The octets up to the first zero are taken as Latin-1.
    static QString readIdString(quint16 link, quint16 index, quint8 subindex);
};
