#pragma once

#include "menus/menuentry.h"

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

    double getLowerLimit() const { return scaledLowerLimit(); }
    double getUpperLimit() const { return scaledUpperLimit(); }
    double getStep() const { return getScale(); }
};
