#include "menus/menuentry.h"

#include "iodd/documentelements.h"
#include "iodd/userinterfaceelements.h"
#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/bitfieldcodec.h"
#include "variables/displayscaling.h"
#include "variables/variablewrapper.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace {

// The nearest integer of the datatype's signedness, held within 64 bits; the variable cuts it
// to its own bit length.
QVariant roundedInteger(double raw, quint32 type)
{
    if (std::isnan(raw)) {
        return type == UIntegerCode ? QVariant(0ull) : QVariant(0ll);
    }
    const double nearest = std::round(raw);
    if (type == UIntegerCode) {
        if (nearest <= 0.0) {
            return 0ull;
        }
        return nearest >= 18446744073709551615.0 ? std::numeric_limits<qulonglong>::max()
                                                 : qulonglong(nearest);
    }
    if (nearest <= -9223372036854775808.0) {
        return std::numeric_limits<qlonglong>::min();
    }
    return nearest >= 9223372036854775807.0 ? std::numeric_limits<qlonglong>::max()
                                            : qlonglong(nearest);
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
    return scaled(rawValue());
}

QVariant MenuEntry::scaled(const QVariant &value) const
{
    if (!isScaledNumber(value)) {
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
    return m_variable ? scaled(m_variable->getDefault(m_subindex)) : QVariant();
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
        const double raw = value.toDouble() / m_scale;
        // 42.5 / 0.1 is 424.99999... in binary: integers are rounded to the nearest, not cut.
        const quint32 type = m_variable->getType(m_subindex);
        stored = type == UIntegerCode || type == IntegerCode ? roundedInteger(raw, type) : raw;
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

void MenuEntry::writeNumberWithin(const QVariant &data, double lower, double upper)
{
    bool ok = false;
    const double number = data.toDouble(&ok);
    if (ok && std::isfinite(number) && number >= lower && number <= upper) {
        storeAndWrite(number);
        return;
    }
    qCWarning(lcMenus) << Q_FUNC_INFO << "** WARNING: not a value for" << getId() << data
                       << "limits" << lower << upper;
    emit inputRefused(tr("Enter a value from %1 to %2.")
                          .arg(QString::number(lower, 'g', 17), QString::number(upper, 'g', 17)));
}

bool MenuEntry::scaledDatatypeLimits(double *lower, double *upper) const
{
    if (!m_variable) {
        return false;
    }
    double low = 0.0;
    double high = 0.0;
    if (!datatypeLimits(m_variable->getType(m_subindex), m_variable->getBitLength(m_subindex), &low,
                        &high)) {
        return false;
    }
    *lower = qMin(low * m_scale, high * m_scale);
    *upper = qMax(low * m_scale, high * m_scale);
    return true;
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
