#include "menus/menuentry.h"

#include "iodd/documentelements.h"
#include "iodd/iolinktime.h"
#include "iodd/userinterfaceelements.h"
#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/displayscaling.h"
#include "variables/variablewrapper.h"

#include <QDebug>

namespace {

bool isInteger(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

MenuEntry::MenuEntry(QObject *parent)
    : QObject(parent)
{
}

QString MenuEntry::mobileQmlFileName() const
{
    return qmlFileName();
}

bool MenuEntry::isVisible() const
{
    return true;
}

QVariant MenuEntry::getValue() const
{
    if (!m_variable) {
        return QVariant();
    }
    return shown(rawValue());
}

QString MenuEntry::getValueText() const
{
    const QVariant value = getValue();
    return isInteger(value) ? value.toString() : QString();
}

QVariant MenuEntry::shown(const QVariant &value) const
{
    if (!value.isValid()) {
        return value;
    }
    switch (m_variable->getType(m_subindex)) {
    case TimeCode:
        return IOLinkTime::timeText(value.toULongLong());
    case TimeSpanCode:
        return IOLinkTime::timeSpanText(value.toLongLong());
    default:
        return scaled(value);
    }
}

QVariant MenuEntry::scaled(const QVariant &value) const
{
    // Without a gradient an integer stays exact, also beyond the 53 bits of a double.
    if (!isScaledNumber(value) || (m_scale == 1.0 && isInteger(value))) {
        return value;
    }
    const double scaled = value.toDouble() * m_scale;
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << "Apply gradient:" << getGradient() << "*" << value;
        qCDebug(lcMenus) << "Applied gradient:" << scaled;
    }
    return scaled;
}

QVariant MenuEntry::getDefaultValue() const
{
    return m_variable ? shown(m_variable->getDefault(m_subindex)) : QVariant();
}

bool MenuEntry::differsFromDefault() const
{
    if (!m_variable || !m_valid) {
        return false;
    }
    const QVariant stated = m_variable->getDefault(m_subindex);
    // Both are of the datatype's stored type, so equal values compare equal exactly.
    return stated.isValid() && stated != rawValue();
}

void MenuEntry::setDataFromUserInput(const QVariant &data)
{
    qCCritical(lcMenus) << Q_FUNC_INFO << "not implemented" << data;
}

void MenuEntry::setVariableWrapper(VariableWrapper *variable)
{
    m_variable = variable;
    if (!variable) {
        return;
    }
    m_id = variable->getId();
    if (m_id.isEmpty()) {
        qCWarning(lcMenus) << Q_FUNC_INFO << "Empty variable ID for index" << variable->getIndex();
    }
    m_textId = variable->getVariable()->nameTextId;
    m_description = variable->getVariable()->description;
    connect(variable, &VariableWrapper::valueChanged, this, &MenuEntry::onVariableValueChanged);
}

void MenuEntry::setValue(const QVariant &value)
{
    if (!m_variable) {
        qCWarning(lcMenus) << Q_FUNC_INFO << "variable is null";
        return;
    }
    QVariant stored = value;
    if (isScaledNumber(value)) {
        if (lcMenus().isDebugEnabled()) {
            qCDebug(lcMenus) << "Apply gradient:" << getGradient() << "/" << value;
        }
        // 42.5 / 0.1 is 424.99999... in binary: integers are rounded to the nearest, not cut,
        // and kept within what the datatype holds; without a gradient they stay exact.
        stored = RawNumberLimits(m_variable, m_subindex).nearestRawOf(value, m_scale);
        if (!stored.isValid()) {
            qCWarning(lcMenus) << Q_FUNC_INFO << "** WARNING: not a value for" << getId() << value;
            return;
        }
    }
    m_variable->setValue(stored, m_subindex);
}

QString MenuEntry::getVariableId() const
{
    return m_variable ? m_variable->getId() : QString();
}

quint32 MenuEntry::getIndex() const
{
    return m_variable ? m_variable->getIndex() : noIndex;
}

int MenuEntry::getDigits() const
{
    return m_hasDigits ? m_digits : DisplayScaling::digitsFromGradient(getGradient());
}

void MenuEntry::onVariableValueChanged(int subindex)
{
    if (quint32(subindex) == m_subindex) {
        valueArrived();
    }
}

void MenuEntry::valueArrived()
{
    if (!m_valid) {
        m_valid = true;
        emit validChanged();
    }
    emit valueChanged();
}

void MenuEntry::setDisplayScaling(const QString &gradient, const QString &displayFormat,
                                  const QString &unitCode, const QList<UnitT *> &units)
{
    m_scale = DisplayScaling::readGradient(gradient).forMenus;
    m_hasDigits = DisplayScaling::digitsFromFormat(displayFormat, &m_digits);
    m_unit.clear();
    if (unitCode.isEmpty()) {
        return;
    }
    for (const UnitT *unit : units) {
        if (unit && unit->code.value == unitCode) {
            m_unit = unitCode;
            return;
        }
    }
}

void MenuEntry::bindReference(const UIVariableRefT *ref, VariableWrapper *variable,
                              const QList<UnitT *> &units)
{
    setVariableWrapper(variable);
    m_id = ref->variableId.value;
    const Variable *resolved = variable ? variable->getVariable() : nullptr;
    m_floatValue = resolved && resolved->value && resolved->value->code == Float32Code;
    setDisplayScaling(ref->gradient.value, ref->displayFormat.value, ref->unitCode.value, units);
}

void MenuEntry::bindReference(const UIRecordItemRefT *ref, const myRecordItem *item,
                              VariableWrapper *variable, const QList<UnitT *> &units)
{
    setVariableWrapper(variable);
    m_id = ref->variableId.value;
    m_textId = item->nameTextId;
    if (!item->description.isEmpty()) {
        m_description = item->description;
    }
    m_subindex = item->subindex;
    m_floatValue = item->value && item->value->code == Float32Code;
    setDisplayScaling(ref->gradient.value, ref->displayFormat.value, ref->unitCode.value, units);
}

const myRecordItem *MenuEntry::findRecordItem(quint32 subindex) const
{
    if (!m_variable) {
        return nullptr;
    }
    for (const myRecordItem *item : m_variable->getVariable()->recordItems) {
        if (item->subindex == subindex) {
            return item;
        }
    }
    return nullptr;
}

void MenuEntry::storeAndWrite(const QVariant &value)
{
    setValue(value);
    requestWrite();
}

void MenuEntry::takeNumberLimits(const QList<ValueRangeEntry *> &ranges)
{
    m_numberLimits =
        RawNumberLimits(m_variable, m_subindex, ranges.isEmpty() ? nullptr : ranges.last());
}

double MenuEntry::scaledLowerLimit() const
{
    if (m_numberLimits.isEmpty()) {
        return 0.0;
    }
    return qMin(m_numberLimits.lower().toDouble() * m_scale,
                m_numberLimits.upper().toDouble() * m_scale);
}

double MenuEntry::scaledUpperLimit() const
{
    if (m_numberLimits.isEmpty()) {
        return 0.0;
    }
    return qMax(m_numberLimits.lower().toDouble() * m_scale,
                m_numberLimits.upper().toDouble() * m_scale);
}

void MenuEntry::writeEnteredNumber(const QVariant &data)
{
    const QVariant raw = m_numberLimits.rawOf(data, m_scale);
    if (m_numberLimits.contains(raw)) {
        storeRawValue(raw);
        requestWrite();
        return;
    }
    qCWarning(lcMenus) << Q_FUNC_INFO << "** WARNING: not a value for" << getId() << data
                       << "limits" << m_numberLimits.lower() << m_numberLimits.upper();
    // Integers without a gradient are named exactly.
    const bool exact = m_numberLimits.isInteger() && m_scale == 1.0;
    emit inputRefused(tr("Enter a value from %1 to %2.")
                          .arg(exact ? m_numberLimits.lower().toString()
                                     : QString::number(scaledLowerLimit(), 'g', 17),
                               exact ? m_numberLimits.upper().toString()
                                     : QString::number(scaledUpperLimit(), 'g', 17)));
}

void MenuEntry::requestWrite()
{
    if (m_variable) {
        emit writeRequested(m_variable->toByteArray(m_subindex));
    }
}

QVariant MenuEntry::rawValue() const
{
    return m_variable ? m_variable->getValue(m_subindex) : QVariant();
}

void MenuEntry::storeRawValue(const QVariant &value)
{
    if (!m_variable) {
        qCWarning(lcMenus) << Q_FUNC_INFO << "variable is null";
        return;
    }
    m_variable->setValue(value, m_subindex);
}

void MenuEntry::setComparisonText(const QString &text)
{
    if (text != m_comparisonText) {
        m_comparisonText = text;
        emit comparisonChanged();
    }
}
