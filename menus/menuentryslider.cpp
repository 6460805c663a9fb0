#include "menus/menuentryslider.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

MenuEntrySlider::MenuEntrySlider(const UIVariableRefT *ref, VariableWrapper *variable,
                                 const QList<UnitT *> &units, QObject *parent)
    : MenuEntry(parent)
{
    bindReference(ref, variable, units);
    setLimits(variable->getVariable()->datatype.valueRanges);
}

MenuEntrySlider::MenuEntrySlider(const UIRecordItemRefT *ref, const myRecordItem *item,
                                 VariableWrapper *variable, const QList<UnitT *> &units,
                                 QObject *parent)
    : MenuEntry(parent)
{
    bindReference(ref, item, variable, units);
    setLimits(item->datatype.valueRanges);
}

void MenuEntrySlider::setLimits(const QList<ValueRangeEntry *> &ranges)
{
    if (ranges.isEmpty()) {
        return;
    }
    const double lower = datatypeValueToVariant(ranges.last()->lower).toDouble() * getScale();
    const double upper = datatypeValueToVariant(ranges.last()->upper).toDouble() * getScale();
    // A negative gradient turns the range round; the slider still runs from low to high.
    m_lowerLimit = qMin(lower, upper);
    m_upperLimit = qMax(lower, upper);
    // A range wider than the datatype (the IODD's mistake) is cut to what the datatype holds.
    double low = 0.0;
    double high = 0.0;
    if (scaledDatatypeLimits(&low, &high)) {
        m_lowerLimit = qBound(low, m_lowerLimit, high);
        m_upperLimit = qBound(low, m_upperLimit, high);
    }
}

QString MenuEntrySlider::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/common/MenuEntrySlider.qml");
}

void MenuEntrySlider::setDataFromUserInput(const QVariant &data)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << data;
    }
    writeNumberWithin(data, m_lowerLimit, m_upperLimit);
}
