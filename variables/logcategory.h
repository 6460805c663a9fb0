#pragma once

#include <QLoggingCategory>

// The log lines of this room; their debug level follows the "Debug enabled" setting.
Q_DECLARE_LOGGING_CATEGORY(lcVariables)

// lcVariables itself, and whether its debug lines are on, read without a call: process data ask
// it for every item of every frame.
extern const QLoggingCategory *const variablesCategory;
inline bool variablesTraced()
{
    return variablesCategory->isDebugEnabled();
}
