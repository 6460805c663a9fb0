#pragma once

#include "communication/serialportdescription.h"
#include "devices/sensoridentification.h"

#include <QMetaType>

class LibraryCallWatch;

// What identifying one serial port found: the library's number for the port, why the port
// cannot be used, and the sensor behind its adapter. Made on any thread, copied freely.
struct PortProbe
{
    SerialPortDescription port;
    int portNumber = -1;
    QString accessProblem; // empty when the port can be used
    SensorIdentity identity;

    // Gives the port its number, checks that it can be opened and then identifies the adapter
    // and sensor behind it. Blocks for the library's exchanges (seconds when nothing answers);
    // the caller keeps others off the port meanwhile. Every library call is marked in watch
    // when one is given.
    static PortProbe run(const SerialPortDescription &port, LibraryCallWatch *watch = nullptr);
};

Q_DECLARE_METATYPE(PortProbe)
