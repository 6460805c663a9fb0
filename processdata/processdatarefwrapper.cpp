#include "processdata/processdatarefwrapper.h"

#include "app/applicationsettings.h"
#include "iodd/processdataelements.h"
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
    connect(m_item, &ProcessDataItemWrapper::conditionAppliesChanged, this,
            &ProcessDataRefWrapper::onConditionAppliesChanged);
    for (const ProcessDataRecordItemInfoT *info : ref->processDataRecordItemInfo.items()) {
        if (info->subindex.value.isEmpty()) {
            continue;
        }
        RecordItemWrapper *recordItem = m_item->getRecordItem(info->subindex.value.toInt());
        if (!recordItem) {
            qWarning() << Q_FUNC_INFO << "no record item" << info->subindex.value;
            continue;
        }
        auto *wrapper =
            new ProcessDataRecordItemInfoWrapper(info, recordItem, m_item->isOutput(), this);
        connect(this, &ProcessDataRefWrapper::runningChanged, wrapper,
                &ProcessDataRecordItemInfoWrapper::onRunningChanged);
        m_infos.append(wrapper);
    }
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

void ProcessDataRefWrapper::clear()
{
    if (tracingEnabled()) {
        qDebug() << Q_FUNC_INFO;
    }
    clearInfos();
}

void ProcessDataRefWrapper::onConditionAppliesChanged()
{
    if (tracingEnabled()) {
        qDebug() << Q_FUNC_INFO;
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
