#pragma once

#include "menus/menuentry.h"

// A writable number that has neither single values nor a value range: entered as text within
// what its datatype holds, scaled by the gradient like the slider.
class MenuEntryNumberEdit : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(double lowerLimit READ getLowerLimit CONSTANT)
    Q_PROPERTY(double upperLimit READ getUpperLimit CONSTANT)
    Q_PROPERTY(float step READ getStep CONSTANT)

public:
    MenuEntryNumberEdit(const UIVariableRefT *ref, VariableWrapper *variable,
                        const QList<UnitT *> &units, QObject *parent = nullptr);
    MenuEntryNumberEdit(const UIRecordItemRefT *ref, const myRecordItem *item,
                        VariableWrapper *variable, const QList<UnitT *> &units,
                        QObject *parent = nullptr);

    QString qmlFileName() const override;
    // A number within the limits is stored and written; anything else is refused.
    void setDataFromUserInput(const QVariant &data) override;

    double getLowerLimit() const { return scaledLowerLimit(); }
    double getUpperLimit() const { return scaledUpperLimit(); }
    float getStep() const { return getGradient(); }
};
