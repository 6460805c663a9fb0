#include "processdata/logcategory.h"

// Debug lines stay off until the "Debug enabled" setting turns them on.
Q_LOGGING_CATEGORY(lcProcessData, "parvella.processdata", QtInfoMsg)
