#pragma once

#include "parametersets/parameterscope.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>

class IOLinkWrapper;
class MenuEntry;
class VariableWrapper;

// The values that parameter octets hold, decoded with the IODD apart from the device model's
// own values, and shown as the parameter views show them: numbers scaled by the gradient of
// the menu entry that shows them, with its decimals and unit, single values by their names,
// Booleans as on and off, octet strings in hexadecimal.
class ParameterValues
{
public:
    // The model outlives this object (callers hold it only while a job runs on the model).
    ParameterValues(const IOLinkWrapper &model, const QLocale &locale);
    ~ParameterValues();
    ParameterValues(const ParameterValues &) = delete;
    ParameterValues &operator=(const ParameterValues &) = delete;

    // The subindexes whose values a target's octets hold: its own for a simple variable or
    // an item, every item for a record read whole; empty for a whole array or record whose
    // items share a subindex (shown as octets).
    QList<quint32> subindexesOf(const ParameterTarget &target) const;
    // The value of one subindex in a target's octets.
    QVariant value(const ParameterTarget &target, const QByteArray &octets, quint32 subindex);
    // The octets of a target as shown: the one value; "name: value; ..." for a record or
    // array read whole; the octets in hexadecimal where its items cannot be told apart.
    QString shown(const ParameterTarget &target, const QByteArray &octets);
    // One value of a subindex as shown.
    QString text(const ParameterTarget &target, quint32 subindex, const QVariant &value) const;
    // The name of a variable (subindex 0) or of one of its items.
    QString name(const ParameterTarget &target, quint32 subindex) const;
    // The entry that shows a subindex of an index in the menus, or null.
    MenuEntry *menuEntry(quint16 index, quint32 subindex) const;

private:
    VariableWrapper *scratch(const ParameterTarget &target);

    const IOLinkWrapper &m_model;
    QLocale m_locale;
    // One wrapper per variable for the decoding, built on first use.
    std::map<quint16, std::unique_ptr<VariableWrapper>> m_scratch;
    QHash<quint32, QPointer<MenuEntry>> m_entries;
};
