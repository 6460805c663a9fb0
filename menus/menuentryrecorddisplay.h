#pragma once

#include "menus/menuentry.h"
#include "menus/singlevaluemap.h"

// A value shown as the text of its single value (of a record item, or of the variable
// itself at subindex 0).
class MenuEntryRecordDisplay : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(QStringList textIds READ getTextIds CONSTANT)
    Q_PROPERTY(int currentValue READ getCurrentValue NOTIFY valueChanged)

public:
    MenuEntryRecordDisplay(VariableWrapper *variable, quint32 subindex, QObject *parent = nullptr);

    QString qmlFileName() const override;
    // The text id of the current value, or "undefined" when it has none.
    QVariant getValue() const override;

    QStringList getTextIds() const { return m_singleValues.textIds(); }
    // The scaled value as an integer; the local default until the device has given one.
    int getCurrentValue() const;

private:
    // The device's value, or the smallest single value before the device has given one:
    // shown, never stored, so it neither makes the entry valid nor reaches a write.
    QVariant shownRawValue() const;

    SingleValueMap m_singleValues;
};
