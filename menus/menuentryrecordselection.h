#pragma once

#include "menus/menuentry.h"
#include "menus/singlevaluemap.h"

struct SingleValueEntry;

// One of the single values of a record item, chosen from a list by position (ascending
// value).
class MenuEntryRecordSelection : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(QStringList textIds READ getTextIds CONSTANT)
    Q_PROPERTY(int currentIndex READ getCurrentIndex WRITE setCurrentIndex NOTIFY valueChanged)

public:
    MenuEntryRecordSelection(const myRecordItem *item, VariableWrapper *variable, quint32 subindex,
                             QObject *parent = nullptr);

    QString qmlFileName() const override;
    // The position chosen: its value is stored and written.
    void setDataFromUserInput(const QVariant &data) override;

    QStringList getTextIds() const { return m_singleValues.textIds(); }
    // The position of the current value; 0 for a value that is no single value, and for the
    // local default (the smallest value) before the device has given one.
    int getCurrentIndex() const;
    // Stores the value at position (the first for a position outside the list) without
    // writing it; nothing happens without single values.
    void setCurrentIndex(int position);

protected:
    MenuEntryRecordSelection(const QList<SingleValueEntry *> &singleValues,
                             VariableWrapper *variable, quint32 subindex, QObject *parent);

private:
    SingleValueMap m_singleValues;
};
