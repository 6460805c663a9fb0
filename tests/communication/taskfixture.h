#pragma once

#include "base/logging.h"
#include "tests/variables/logcapture.h"
#include "tests/variables/wrapperfixture.h"
#include "variables/variablewrapper.h"

#include <QtTest>

#include <memory>

// The variables of the variable wrapper tests (every access right, records with and without
// subindex access), as the device model wraps them.
struct TaskFixture
{
    TaskFixture()
    {
        Logging::setDebugEnabled(false);
        LogCapture quiet;
        wrappers.reset(new WrapperFixture(
            QStringLiteral(PARVELLA_SOURCE_DIR "/tests/variables/data/variables.xml")));
    }

    VariableWrapper *variable(const QString &id) const
    {
        VariableWrapper *wrapper = wrappers->variable(id);
        if (!wrapper) {
            qFatal("no variable %s", qPrintable(id));
        }
        return wrapper;
    }

    std::unique_ptr<WrapperFixture> wrappers;
};
