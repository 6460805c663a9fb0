#pragma once

#include <QCoreApplication>
#include <QString>

// What the ISDU error codes of a sensor mean, in the UI language: the errors of the device
// application (0x80..), which the sensor gives when it refuses a read or a write.
class IsduError
{
    Q_DECLARE_TR_FUNCTIONS(IsduError)

public:
    static bool isDeviceError(quint16 code) { return (code & 0xFF00) == 0x8000; }
    // "The value is out of range" for 0x8030; a general refusal for a code without a meaning.
    static QString meaning(quint16 code);
    // The meaning with the code: "The value is out of range (ISDU error 0x8030)".
    static QString text(quint16 code);
};
