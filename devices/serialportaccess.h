#pragma once

#include <QString>

// Why this program cannot open the serial device, in words a user can act on; empty when it
// can (or when the device is gone, which the identification then finds out itself).
QString serialPortAccessProblem(const QString &devicePath);
