#include "variables/logcategory.h"

// Debug lines stay off until the "Debug enabled" setting turns them on.
Q_LOGGING_CATEGORY(lcVariables, "parvella.variables", QtInfoMsg)

const QLoggingCategory *const variablesCategory = &lcVariables();
