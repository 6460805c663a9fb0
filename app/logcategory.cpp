#include "app/logcategory.h"

// Debug lines stay off until the "Debug enabled" setting turns them on.
Q_LOGGING_CATEGORY(lcApp, "parvella.app", QtInfoMsg)
