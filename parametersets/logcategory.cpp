#include "parametersets/logcategory.h"

// Debug lines stay off until the "Debug enabled" setting turns them on.
Q_LOGGING_CATEGORY(lcParameterSets, "parvella.parametersets", QtInfoMsg)
