#include "devices/logcategory.h"

// Debug lines stay off until the "Debug enabled" setting turns them on.
Q_LOGGING_CATEGORY(lcDevices, "parvella.devices", QtInfoMsg)
