#include "variables/conditionwrapper.h"

#include "iodd/userinterfaceelements.h"
#include "variables/logcategory.h"
#include "variables/variablelookup.h"
#include "variables/variablewrapper.h"

#include <QDebug>

ConditionWrapper::ConditionWrapper(const ConditionT *condition, const VariableLookup &variables,
                                   QObject *parent)
    : QObject(parent)
    , m_condition(condition)
    , m_subindex(condition->subindex.value.toUInt())
    , m_value(condition->value.value.toInt())
{
    const QString &id = condition->variableId.value;
    m_variable = variables.find(id);
    if (!m_variable) {
        qCCritical(lcVariables) << Q_FUNC_INFO << "no such variable" << id;
        return;
    }
    m_variable->setReferenced(m_subindex);
    qCInfo(lcVariables) << "Condition VAR" << id << "index:" << m_variable->getIndex()
                        << "subindex:" << m_subindex << "value:" << m_value;
    connect(m_variable, &VariableWrapper::valueChanged, this,
            &ConditionWrapper::onVariableValueChanged);
    onVariableValueChanged(m_subindex);
}

void ConditionWrapper::onVariableValueChanged(uint subindex)
{
    if (lcVariables().isDebugEnabled()) {
        qCDebug(lcVariables) << Q_FUNC_INFO << subindex;
    }
    if (!m_variable || subindex != m_subindex) {
        return;
    }
    const QVariant current = m_variable->getValue(m_subindex);
    // Until the variable has been read there is nothing to compare.
    const int actual = current.toInt();
    m_applies = current.isValid() && actual == m_value;
    const QString &id = m_variable->getId();
    if (m_applies) {
        qCInfo(lcVariables) << "Condition applies:" << id << "subindex" << m_subindex << "val"
                            << m_value;
    } else {
        qCInfo(lcVariables) << "Condition does not apply:" << id << "subindex" << m_subindex
                            << "val" << m_value << "actual" << actual;
    }
    emit conditionChanged();
}
