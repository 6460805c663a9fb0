#include "processdata/processdatawrapper.h"

#include "iodd/processdataelements.h"
#include "processdata/logcategory.h"
#include "processdata/processdataitemwrapper.h"
#include "variables/conditionwrapper.h"

#include <QDebug>

ProcessDataWrapper::ProcessDataWrapper(const ProcessDataT *processData,
                                       const VariableLookup &variables, QObject *parent)
    : QObject(parent)
    , m_processData(processData)
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO << processData->id.value;
    }
    if (processData->condition.isPresent()) {
        m_condition = new ConditionWrapper(processData->condition.last(), variables, this);
    }
    for (const ProcessDataItemT *out : processData->processDataOut.items()) {
        if (!out->id.value.isEmpty()) {
            qCInfo(lcProcessData) << "Process Data Out:" << out->name.last()->textId.value;
            m_items.append(new ProcessDataItemWrapper(out, m_condition, true, this));
        }
    }
    for (const ProcessDataItemT *in : processData->processDataIn.items()) {
        qCInfo(lcProcessData) << "Process Data In:" << in->name.last()->textId.value;
        if (!in->id.value.isEmpty()) {
            m_items.append(new ProcessDataItemWrapper(in, m_condition, false, this));
        }
    }
}

void ProcessDataWrapper::setData(const QByteArray &frame, qint64 interval)
{
    if (m_condition && !m_condition->applies()) {
        if (lcProcessData().isDebugEnabled()) {
            qCDebug(lcProcessData)
                << Q_FUNC_INFO << m_processData->id.value << "condition does not apply";
        }
        return;
    }
    for (ProcessDataItemWrapper *item : m_items) {
        if (!item->isOutput()) {
            item->setData(frame, interval);
        }
    }
}

bool ProcessDataWrapper::getOutputData(QByteArray &out) const
{
    for (const ProcessDataItemWrapper *item : m_items) {
        if (item->getOutputData(out)) {
            return true;
        }
    }
    return false;
}
