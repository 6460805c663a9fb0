#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class ConditionWrapper;
class ProcessDataItemWrapper;
class ProcessDataT;
class VariableLookup;

// One ProcessData definition of the IODD: decodes received input frames while its condition
// applies (always without one) and builds the output frame.
class ProcessDataWrapper : public QObject
{
    Q_OBJECT

public:
    // The element belongs to the IODD document, the variables to the device model; both must
    // outlive the wrapper.
    ProcessDataWrapper(const ProcessDataT *processData, const VariableLookup &variables,
                       QObject *parent = nullptr);

    void setData(const QByteArray &frame, qint64 interval);
    // The output frame of the output item; false when there is none.
    bool getOutputData(QByteArray &out) const;

    const ProcessDataT *getProcessData() const { return m_processData; }
    ConditionWrapper *getCondition() const { return m_condition; }
    // The output item first, then the input item.
    const QList<ProcessDataItemWrapper *> &getItems() const { return m_items; }

private:
    const ProcessDataT *m_processData;
    ConditionWrapper *m_condition = nullptr;
    QList<ProcessDataItemWrapper *> m_items;
};
