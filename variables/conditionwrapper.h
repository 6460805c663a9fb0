#pragma once

#include <QList>
#include <QObject>

class ConditionT;
class VariableLookup;
class VariableWrapper;

// An IODD Condition at run time: applies while the named variable's subindex holds the value.
// A variable that has not been read yet, or that the device does not have, never applies.
class ConditionWrapper : public QObject
{
    Q_OBJECT

public:
    ConditionWrapper(const ConditionT *condition, const VariableLookup &variables,
                     QObject *parent = nullptr);

    bool applies() const { return m_applies; }
    const ConditionT *getCondition() const { return m_condition; }
    VariableWrapper *getVariable() const { return m_variable; }
    quint32 getSubindex() const { return m_subindex; }
    qint32 getValue() const { return m_value; }

public slots:
    void onVariableValueChanged(uint subindex);

signals:
    void conditionChanged();

private:
    const ConditionT *m_condition;
    quint32 m_subindex = 0;
    VariableWrapper *m_variable = nullptr;
    qint32 m_value = 0;
    bool m_applies = false;
};
