#pragma once

// The catalogue scans on a worker thread: a test waits for the scan it started.

#include "catalogue/ioddlistmodel.h"

#include <QtTest>

// Turns the event loop until the catalogue's scan has ended; false after 30 s.
inline bool scanned(IODDListModel &model)
{
    return QTest::qWaitFor([&] { return !model.isScanning(); }, 30000);
}
