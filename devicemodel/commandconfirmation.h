#pragma once

#include <QString>

// Whether a command's name or description says that it resets, restores or restarts the sensor
// (in English, German or French), so that the user confirms it first.
bool describesReset(const QString &text);
