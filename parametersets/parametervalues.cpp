#include "parametersets/parametervalues.h"

#include "devicemodel/iolinkwrapper.h"
#include "iodd/variable.h"
#include "menus/menuentry.h"
#include "variables/variablewrapper.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

quint32 entryKey(quint16 index, quint32 subindex)
{
    return quint32(index) << 8 | (subindex & 0xFF);
}

const myRecordItem *recordItem(const Variable &variable, quint32 subindex)
{
    for (const myRecordItem *item : variable.recordItems) {
        if (item->subindex == subindex) {
            return item;
        }
    }
    return nullptr;
}

bool isNumber(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::Int:
        return true;
    default:
        return false;
    }
}

bool matches(const QVariant &single, const QVariant &value)
{
    if (value.userType() == QMetaType::Bool) {
        return single.toBool() == value.toBool();
    }
    return isNumber(value) && single.toDouble() == value.toDouble();
}

} // namespace

ParameterValues::ParameterValues(const IOLinkWrapper &model, const QLocale &locale)
    : m_model(model)
    , m_locale(locale)
{
    // The first entry of a subindex, in menu order, gives its scaling.
    for (MenuEntry *entry : model.getMenuEntries()) {
        if (entry->getVariableWrapper()) {
            const quint32 key = entryKey(quint16(entry->getIndex()), entry->getSubindex());
            if (!m_entries.contains(key)) {
                m_entries.insert(key, entry);
            }
        }
    }
}

ParameterValues::~ParameterValues() = default;

VariableWrapper *ParameterValues::scratch(const ParameterTarget &target)
{
    std::unique_ptr<VariableWrapper> &wrapper = m_scratch[target.index];
    if (!wrapper && target.variable) {
        wrapper = std::make_unique<VariableWrapper>(target.variable->getVariable());
    }
    return wrapper.get();
}

QList<quint32> ParameterValues::subindexesOf(const ParameterTarget &target) const
{
    if (!target.variable) {
        return {};
    }
    const Variable *variable = target.variable->getVariable();
    if (variable->value->code != OtherCode || target.subindex != 0) {
        return {target.subindex};
    }
    QList<quint32> subindexes;
    for (const myRecordItem *item : variable->recordItems) {
        if (item->subindex == 0 || subindexes.contains(item->subindex)) {
            return {};
        }
        subindexes.append(item->subindex);
    }
    return subindexes;
}

QVariant ParameterValues::value(const ParameterTarget &target, const QByteArray &octets,
                                quint32 subindex)
{
    VariableWrapper *wrapper = scratch(target);
    if (!wrapper) {
        return QVariant();
    }
    wrapper->setDataFromDevice(target.subindex, octets);
    return wrapper->getValue(subindex);
}

QString ParameterValues::shown(const ParameterTarget &target, const QByteArray &octets)
{
    const QList<quint32> subindexes = subindexesOf(target);
    if (subindexes.isEmpty()) {
        return QString::fromLatin1(octets.toHex(' ').toUpper());
    }
    if (subindexes.size() == 1 && subindexes.first() == target.subindex) {
        return text(target, target.subindex, value(target, octets, target.subindex));
    }
    QStringList items;
    for (quint32 subindex : subindexes) {
        items << name(target, subindex) + QStringLiteral(": ") +
                     text(target, subindex, value(target, octets, subindex));
    }
    return items.join(QStringLiteral("; "));
}

QString ParameterValues::name(const ParameterTarget &target, quint32 subindex) const
{
    if (!target.variable) {
        return target.id;
    }
    const Variable *variable = target.variable->getVariable();
    if (subindex == 0) {
        return m_model.translate(variable->nameTextId);
    }
    const myRecordItem *item = recordItem(*variable, subindex);
    return item ? m_model.translate(item->nameTextId) : QString();
}

MenuEntry *ParameterValues::menuEntry(quint16 index, quint32 subindex) const
{
    return m_entries.value(entryKey(index, subindex));
}

QString ParameterValues::text(const ParameterTarget &target, quint32 subindex,
                              const QVariant &value) const
{
    if (!value.isValid() || !target.variable) {
        return QStringLiteral("?");
    }
    const Variable *variable = target.variable->getVariable();
    const myRecordItem *item =
        variable->value->code == OtherCode ? recordItem(*variable, subindex) : nullptr;
    const DatatypeInfo &datatype = item ? item->datatype : variable->datatype;
    for (const SingleValueEntry *single : datatype.singleValues) {
        if (matches(datatypeValueToVariant(single->value), value)) {
            const QString name = m_model.translate(single->nameTextId);
            if (!name.startsWith(QLatin1String("NO translation: "))) {
                return name;
            }
        }
    }
    if (value.userType() == QMetaType::Bool) {
        return value.toBool() ? QCoreApplication::translate("ParameterValues", "on")
                              : QCoreApplication::translate("ParameterValues", "off");
    }
    if (value.userType() == QMetaType::QByteArray) {
        return QString::fromLatin1(value.toByteArray().toHex(' ').toUpper());
    }
    if (!isNumber(value)) {
        return value.toString();
    }
    const MenuEntry *entry = menuEntry(target.index, subindex);
    const double scale = entry ? entry->getScale() : 1.0;
    const double number = value.toDouble() * scale;
    const bool floating = value.userType() == QMetaType::Float || scale != 1.0;
    QString shown;
    if (floating && (!entry || entry->hasSignificantDecimals())) {
        shown = m_locale.toString(number, 'g', 6);
    } else if (floating) {
        shown = m_locale.toString(number, 'f', entry->getDigits());
    } else {
        shown = value.userType() == QMetaType::ULongLong ? m_locale.toString(value.toULongLong())
                                                         : m_locale.toString(value.toLongLong());
    }
    const QString unit = entry ? m_model.translateUnit(entry->getUnit()) : QString();
    return unit.isEmpty() ? shown : shown + QLatin1Char(' ') + unit;
}
