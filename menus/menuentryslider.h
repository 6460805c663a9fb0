#pragma once

#include "menus/menuentry.h"

struct ValueRangeEntry;

// A number chosen within the last value range of its variable or record item, shown and
// entered scaled by the gradient.
class MenuEntrySlider : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(float lowerLimit READ getLowerLimit CONSTANT)
    Q_PROPERTY(float upperLimit READ getUpperLimit CONSTANT)
    Q_PROPERTY(float step READ getStep CONSTANT)

public:
    MenuEntrySlider(const UIVariableRefT *ref, VariableWrapper *variable,
                    const QList<UnitT *> &units, QObject *parent = nullptr);
    MenuEntrySlider(const UIRecordItemRefT *ref, const myRecordItem *item,
                    VariableWrapper *variable, const QList<UnitT *> &units,
                    QObject *parent = nullptr);

    QString qmlFileName() const override;
    void setDataFromUserInput(const QVariant &data) override;

    float getLowerLimit() const { return m_lowerLimit; }
    float getUpperLimit() const { return m_upperLimit; }
    float getStep() const { return getGradient(); }

private:
    void setLimits(const QList<ValueRangeEntry *> &ranges);

    float m_lowerLimit = 0.0f;
    float m_upperLimit = 0.0f;
};
