#pragma once

#include <QLoggingCategory>

// The log lines of this room; their debug level follows the "Debug enabled" setting.
Q_DECLARE_LOGGING_CATEGORY(lcParameterSets)
