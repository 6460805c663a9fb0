#pragma once

#include "menus/menuentry.h"
#include "menus/singlevaluemap.h"

struct ValueRangeEntry;
struct SingleValueEntry;

// A writable number whose single values name only some of the values it may take (a value
// range beside them, or a lone single value such as 0 for "off" among all the datatype's
// numbers): one of the single values chosen from a list, or any other number of the range
// entered. The current value shows as its single value's text where it has one, else as the
// number.
class MenuEntrySelectionOrNumber : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(QStringList textIds READ getTextIds CONSTANT)
    Q_PROPERTY(int currentIndex READ getCurrentIndex NOTIFY valueChanged)
    Q_PROPERTY(QString singleValue READ getSingleValue NOTIFY valueChanged)
    Q_PROPERTY(double lowerLimit READ getLowerLimit CONSTANT)
    Q_PROPERTY(double upperLimit READ getUpperLimit CONSTANT)
    Q_PROPERTY(double step READ getStep CONSTANT)

public:
    MenuEntrySelectionOrNumber(const UIVariableRefT *ref, VariableWrapper *variable,
                               const QList<UnitT *> &units, QObject *parent = nullptr);
    MenuEntrySelectionOrNumber(const UIRecordItemRefT *ref, const myRecordItem *item,
                               VariableWrapper *variable, const QList<UnitT *> &units,
                               QObject *parent = nullptr);

    QString qmlFileName() const override;
    // A number (scaled) that is a single value or lies within the limits is stored and
    // written; anything else is refused.
    void setDataFromUserInput(const QVariant &data) override;
    // The single value at position (ascending value) is stored and written; nothing happens
    // for a position outside the list.
    Q_INVOKABLE void chooseSingleValue(int position);

    QStringList getTextIds() const { return m_singleValues.textIds(); }
    // The position of the current value among the single values, -1 for any other value.
    int getCurrentIndex() const;
    // The text id of the current value's single value, empty for any other value.
    QString getSingleValue() const;
    // The limits of the numbers other than the single values (scaled, ascending).
    double getLowerLimit() const { return scaledLowerLimit(); }
    double getUpperLimit() const { return scaledUpperLimit(); }
    double getStep() const { return getScale(); }

private:
    void takeValues(const QList<SingleValueEntry *> &singleValues,
                    const QList<ValueRangeEntry *> &ranges);

    SingleValueMap m_singleValues;
};
