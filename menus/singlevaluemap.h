#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

struct SingleValueEntry;

// The single values of a variable or record item as the selections and displays offer them:
// each exact raw value of the datatype (64-bit integers, floats with their infinities and NaN)
// with the text id of its name, in ascending order of value, NaN last.
class SingleValueMap
{
public:
    SingleValueMap() = default;
    // context (the building constructor's signature) starts the warning about a single value
    // that has no readable value; such values are left out. A later equal value replaces the
    // text of an earlier one.
    SingleValueMap(const QList<SingleValueEntry *> &singleValues, const char *context);

    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList textIds() const;
    QVariantList keys() const;
    // The keys as the warnings show them: "(2, 5, 9)".
    QString keyList() const;

    // The text id of a raw value; empty when the value is no key (or not valid).
    QString textFor(const QVariant &raw, bool *found = nullptr) const;
    // The position of a raw value among the keys, -1 when it is none.
    int positionOf(const QVariant &raw) const;
    // The key at position, the first key for a position outside the list; invalid when empty.
    QVariant keyAt(int position) const;
    // The smallest key, shown until the device gives a value; invalid when empty.
    QVariant localDefault() const;

private:
    QList<QPair<QVariant, QString>> m_entries;
};
