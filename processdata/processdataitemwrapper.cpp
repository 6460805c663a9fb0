#include "processdata/processdataitemwrapper.h"

#include "iodd/processdataelements.h"
#include "iodd/userinterfaceelements.h"
#include "processdata/logcategory.h"
#include "processdata/processdatarefwrapper.h"
#include "variables/conditionwrapper.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QDebug>

ProcessDataItemWrapper::ProcessDataItemWrapper(const ProcessDataItemT *item,
                                               ConditionWrapper *condition, bool isOutput,
                                               QObject *parent)
    : QObject(parent)
    , m_item(item)
    , m_condition(condition)
    // Process data has at most 32 octets: a longer item of a broken IODD would size every
    // output frame by it.
    , m_bitLength(qMin(item->bitLength.value.toUInt(), MaxBitLength))
    , m_isOutput(isOutput)
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO << item->id.value << item->bitLength.value
                               << isOutput;
    }
    const DatatypeT *datatype = item->datatype.last();
    if (datatype->complex && datatype->complex->recordT) {
        const Slot<RecordItemT> &items = datatype->complex->recordT->recordItem;
        for (const RecordItemT *recordItem : items.items()) {
            if (!recordItem->subindex.value.isEmpty()) {
                m_recordItems.append(new RecordItemWrapper(recordItem, this));
            }
        }
    } else if (datatype->simple) {
        // A simple datatype is the whole frame's one value, named after the item.
        m_recordItems.append(new RecordItemWrapper(datatype->simple.get(),
                                                   item->name.last()->textId.value, 0, 0, this));
        m_isSimple = true;
    }
    if (isOutput) {
        for (RecordItemWrapper *recordItem : m_recordItems) {
            recordItem->setToZero();
        }
    }
    if (m_condition) {
        const QString id =
            m_condition->getVariable() ? m_condition->getVariable()->getId() : QString();
        qCInfo(lcProcessData) << "Process data condition. VAR" << id
                              << "value:" << m_condition->getValue();
        connect(m_condition, &ConditionWrapper::conditionChanged, this,
                &ProcessDataItemWrapper::conditionAppliesChanged);
    }
}

bool ProcessDataItemWrapper::conditionApplies() const
{
    return !m_condition || m_condition->applies();
}

RecordItemWrapper *ProcessDataItemWrapper::getRecordItem(int subindex) const
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO << subindex;
    }
    for (RecordItemWrapper *recordItem : m_recordItems) {
        if (recordItem->getSubindex() == quint32(subindex)) {
            return recordItem;
        }
    }
    return nullptr;
}

void ProcessDataItemWrapper::setData(const QByteArray &frame, qint64 interval)
{
    for (RecordItemWrapper *recordItem : m_recordItems) {
        recordItem->setData(frame, interval);
    }
    for (ProcessDataRefWrapper *ref : qAsConst(m_refs)) {
        ref->showNewValues();
    }
}

void ProcessDataItemWrapper::addRef(ProcessDataRefWrapper *ref)
{
    m_refs.append(ref);
}

void ProcessDataItemWrapper::removeRef(ProcessDataRefWrapper *ref)
{
    m_refs.removeOne(ref);
}

bool ProcessDataItemWrapper::getOutputData(QByteArray &out) const
{
    if (!m_isOutput) {
        return false;
    }
    // Whole octets: an output of, say, 12 bits still fills two.
    QByteArray frame(int((quint64(m_bitLength) + 7) / 8), '\0');
    for (const RecordItemWrapper *recordItem : m_recordItems) {
        recordItem->convertOutgoingData(frame);
    }
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << "Data out:" << frame.toHex(' ');
    }
    out = frame;
    return true;
}
