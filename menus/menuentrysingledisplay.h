#pragma once

#include "menus/menuentry.h"
#include "menus/singlevaluemap.h"

// A value shown, not changed: the text of its single value when it has one, otherwise the
// number with its unit.
class MenuEntrySingleDisplay : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(QString name READ getName CONSTANT)
    Q_PROPERTY(QString singleValue READ getSingleValue NOTIFY valueChanged)

public:
    MenuEntrySingleDisplay(const UIVariableRefT *ref, VariableWrapper *variable,
                           const QList<UnitT *> &units, QObject *parent = nullptr);
    MenuEntrySingleDisplay(const UIRecordItemRefT *ref, const myRecordItem *item,
                           VariableWrapper *variable, const QList<UnitT *> &units,
                           QObject *parent = nullptr);

    QString qmlFileName() const override;
    QString mobileQmlFileName() const override;

    QString getName() const { return QString(); }
    // The text id of the current value's single value, or empty.
    QString getSingleValue() const;

private:
    SingleValueMap m_singleValues;
};
