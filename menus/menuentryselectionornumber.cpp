#include "menus/menuentryselectionornumber.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

MenuEntrySelectionOrNumber::MenuEntrySelectionOrNumber(const UIVariableRefT *ref,
                                                       VariableWrapper *variable,
                                                       const QList<UnitT *> &units, QObject *parent)
    : MenuEntry(parent)
{
    bindReference(ref, variable, units);
    const DatatypeInfo &datatype = variable->getVariable()->datatype;
    takeValues(datatype.singleValues, datatype.valueRanges);
}

MenuEntrySelectionOrNumber::MenuEntrySelectionOrNumber(const UIRecordItemRefT *ref,
                                                       const myRecordItem *item,
                                                       VariableWrapper *variable,
                                                       const QList<UnitT *> &units, QObject *parent)
    : MenuEntry(parent)
{
    bindReference(ref, item, variable, units);
    takeValues(item->datatype.singleValues, item->datatype.valueRanges);
}

void MenuEntrySelectionOrNumber::takeValues(const QList<SingleValueEntry *> &singleValues,
                                            const QList<ValueRangeEntry *> &ranges)
{
    m_singleValues = SingleValueMap(singleValues, Q_FUNC_INFO);
    takeNumberLimits(ranges);
}

QString MenuEntrySelectionOrNumber::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/common/MenuEntrySelectionOrNumber.qml");
}

int MenuEntrySelectionOrNumber::getCurrentIndex() const
{
    return m_singleValues.positionOf(rawValue());
}

QString MenuEntrySelectionOrNumber::getSingleValue() const
{
    return m_singleValues.textFor(rawValue());
}

void MenuEntrySelectionOrNumber::chooseSingleValue(int position)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << position;
    }
    if (position < 0 || position >= m_singleValues.keys().size()) {
        return;
    }
    // Keys are raw values: they are stored as they are, not divided by the gradient.
    storeRawValue(m_singleValues.keyAt(position));
    requestWrite();
}

void MenuEntrySelectionOrNumber::setDataFromUserInput(const QVariant &data)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << data;
    }
    QVariant raw = numberLimits().rawOf(data, getScale());
    if (raw.isValid() && !numberLimits().isInteger()) {
        // Float32 single values are keyed as float.
        raw = raw.toFloat();
    }
    const int position = m_singleValues.positionOf(raw);
    if (position >= 0) {
        chooseSingleValue(position);
        return;
    }
    writeEnteredNumber(data);
}
