#pragma once

#include "app/applicationsettings.h"
#include "menus/menuentry.h"
#include "tests/variables/logcapture.h"
#include "tests/variables/wrapperfixture.h"
#include "variables/variablewrapper.h"

#include <QtTest>

#include <memory>

// The smallest menu entry: a variable and a subindex for a task.
class BoundEntry : public MenuEntry
{
public:
    BoundEntry(VariableWrapper *variable, quint32 subindex)
    {
        setVariableWrapper(variable);
        setSubindex(subindex);
    }
    QString qmlFileName() const override { return QString(); }
};

// The variables of the variable wrapper tests (every access right, records with and without
// subindex access), as the device model wraps them.
struct TaskFixture
{
    TaskFixture()
    {
        ApplicationSettings::instance()->setDebugEnabled(false);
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
