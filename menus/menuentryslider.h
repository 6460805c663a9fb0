#pragma once

#include "menus/menuentry.h"

struct ValueRangeEntry;

// A number chosen within the last value range of its variable or record item (and what its
// datatype holds), shown and entered scaled by the gradient, in double precision.
class MenuEntrySlider : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(double lowerLimit READ getLowerLimit CONSTANT)
    Q_PROPERTY(double upperLimit READ getUpperLimit CONSTANT)
    Q_PROPERTY(double step READ getStep CONSTANT)

public:
    MenuEntrySlider(const UIVariableRefT *ref, VariableWrapper *variable,
                    const QList<UnitT *> &units, QObject *parent = nullptr);
    MenuEntrySlider(const UIRecordItemRefT *ref, const myRecordItem *item,
                    VariableWrapper *variable, const QList<UnitT *> &units,
                    QObject *parent = nullptr);

    QString qmlFileName() const override;
    // A number within the limits is stored and written; anything else is refused.
    void setDataFromUserInput(const QVariant &data) override;

    double getLowerLimit() const { return m_lowerLimit; }
    double getUpperLimit() const { return m_upperLimit; }
    double getStep() const { return getScale(); }

private:
    void setLimits(const QList<ValueRangeEntry *> &ranges);

    double m_lowerLimit = 0.0;
    double m_upperLimit = 0.0;
};
