#include "catalogue/logcategory.h"

// Debug lines stay off until the "Debug enabled" setting turns them on.
Q_LOGGING_CATEGORY(lcCatalogue, "parvella.catalogue", QtInfoMsg)
