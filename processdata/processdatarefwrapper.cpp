#include "processdata/processdatarefwrapper.h"

#include "app/applicationsettings.h"
#include "iodd/processdataelements.h"
#include "processdata/processdataitemwrapper.h"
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
        if (recordItem) {
            m_shown.append({info, recordItem});
        } else {
            qWarning() << Q_FUNC_INFO << "no record item" << info->subindex.value;
        }
    }
}

bool ProcessDataRefWrapper::getConditionApplies() const
{
    return m_item->conditionApplies();
}

void ProcessDataRefWrapper::onConditionAppliesChanged()
{
    if (ApplicationSettings::instance()->getDebugEnabled()) {
        qDebug() << Q_FUNC_INFO;
    }
    emit conditionAppliesChanged();
}
