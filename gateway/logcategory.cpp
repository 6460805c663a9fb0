#include "gateway/logcategory.h"

// Debug lines stay off until the "Debug enabled" setting turns them on.
Q_LOGGING_CATEGORY(lcGateway, "parvella.gateway", QtInfoMsg)
