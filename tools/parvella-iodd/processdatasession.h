#pragma once

#include "commandline.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class IODeviceT;
class ProcessDataItemWrapper;
class ProcessDataRefWrapper;
class ProcessDataWrapper;
class VariableWrapper;

// One device IODD with the run-time objects the program builds for its process data: a
// variable wrapper per variable, a process data wrapper per ProcessData with an id, and a
// reference wrapper per ProcessDataRef whose item exists.
class ProcessDataSession
{
public:
    ProcessDataSession();
    ~ProcessDataSession();
    ProcessDataSession(const ProcessDataSession &) = delete;
    ProcessDataSession &operator=(const ProcessDataSession &) = delete;

    // Loads the IODD with the built-in standard definitions; false with the reason in error
    // when nothing could be read.
    bool load(const QString &path, const QString &language, QString *error);

    VariableWrapper *findVariable(const QString &id) const;
    // Stores VARIABLE_ID[:SUBINDEX]=VALUE, converted to the datatype of that subindex, as if
    // the device had given it; false with the reason in error.
    bool applySetting(const QString &setting, QString *error) const;
    // The first input or output item with this id, in the order of the process data.
    ProcessDataItemWrapper *findItem(const QString &id) const;
    // The reference that shows item, or null.
    ProcessDataRefWrapper *findRef(const ProcessDataItemWrapper *item) const;

    IODeviceT *document() const { return m_document.get(); }
    const QList<VariableWrapper *> &variables() const { return m_variables; }
    const QList<ProcessDataWrapper *> &processData() const { return m_processData; }
    const QList<ProcessDataRefWrapper *> &refs() const { return m_refs; }

private:
    std::unique_ptr<IODeviceT> m_document;
    QObject m_owner;
    QList<VariableWrapper *> m_variables;
    QList<ProcessDataWrapper *> m_processData;
    QList<ProcessDataRefWrapper *> m_refs;
};
