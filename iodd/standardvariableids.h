#pragma once

#include <QString>

// IODDs of schema 1.0.1 name some standard variables as that schema did; the standard
// definitions we carry name them as 1.1 does. This is the one table between the two names.
//
// The 1.1 name of a standard variable named id; any other id comes back as it is.
QString currentStandardVariableId(const QString &id);
