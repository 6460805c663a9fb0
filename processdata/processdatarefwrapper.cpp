#include "processdata/processdatarefwrapper.h"

#include "iodd/processdataelements.h"
#include "processdata/logcategory.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "variables/recorditemwrapper.h"

#include <QDebug>

ProcessDataRefWrapper::ProcessDataRefWrapper(const ProcessDataRefT *ref,
                                             ProcessDataItemWrapper *item, QObject *parent)
    : QObject(parent)
    , m_ref(ref)
    , m_item(item)
{
    listenToItem();
    for (const ProcessDataRecordItemInfoT *info : ref->processDataRecordItemInfo.items()) {
        if (info->subindex.value.isEmpty()) {
            continue;
        }
        RecordItemWrapper *recordItem = m_item->getRecordItem(info->subindex.value.toInt());
        if (!recordItem) {
            qCWarning(lcProcessData) << Q_FUNC_INFO << "no record item" << info->subindex.value;
            continue;
        }
        addInfo(new ProcessDataRecordItemInfoWrapper(info, recordItem, m_item->isOutput(), this));
    }
    // Process data of a simple datatype has no record items to name: its one value is shown as
    // the ProcessDataInfo says.
    if (m_item->isSimple()) {
        for (const ProcessDataInfoT *info : ref->processDataInfo.items()) {
            addInfo(new ProcessDataRecordItemInfoWrapper(info, m_item->getRecordItems().first(),
                                                         m_item->isOutput(), this));
        }
    }
}

ProcessDataRefWrapper::ProcessDataRefWrapper(ProcessDataItemWrapper *item, QObject *parent)
    : QObject(parent)
    , m_ref(nullptr)
    , m_item(item)
{
    listenToItem();
    for (RecordItemWrapper *recordItem : m_item->getRecordItems()) {
        addInfo(new ProcessDataRecordItemInfoWrapper(recordItem, m_item->isOutput(), this));
    }
}

void ProcessDataRefWrapper::listenToItem()
{
    connect(m_item, &ProcessDataItemWrapper::conditionAppliesChanged, this,
            &ProcessDataRefWrapper::onConditionAppliesChanged);
    m_item->addRef(this);
}

void ProcessDataRefWrapper::addInfo(ProcessDataRecordItemInfoWrapper *info)
{
    connect(this, &ProcessDataRefWrapper::runningChanged, info,
            &ProcessDataRecordItemInfoWrapper::onRunningChanged);
    m_infos.append(info);
}

bool ProcessDataRefWrapper::getConditionApplies() const
{
    return m_item->conditionApplies();
}

QList<QObject *> ProcessDataRefWrapper::getRecordItemInfos() const
{
    QList<QObject *> infos;
    infos.reserve(m_infos.size());
    for (ProcessDataRecordItemInfoWrapper *info : m_infos) {
        infos.append(info);
    }
    return infos;
}

ProcessDataRefWrapper::~ProcessDataRefWrapper()
{
    m_item->removeRef(this);
}

void ProcessDataRefWrapper::showNewValues()
{
    for (ProcessDataRecordItemInfoWrapper *info : m_infos) {
        info->showNewValue();
    }
}

void ProcessDataRefWrapper::clear()
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO;
    }
    clearInfos();
}

void ProcessDataRefWrapper::onConditionAppliesChanged()
{
    if (lcProcessData().isDebugEnabled()) {
        qCDebug(lcProcessData) << Q_FUNC_INFO;
    }
    // The other layout's values have nothing to do with what was recorded before.
    clearInfos();
    emit conditionAppliesChanged();
}

void ProcessDataRefWrapper::clearInfos()
{
    for (ProcessDataRecordItemInfoWrapper *info : m_infos) {
        info->clear();
    }
}
