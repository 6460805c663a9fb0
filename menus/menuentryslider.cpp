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
    takeNumberLimits(variable->getVariable()->datatype.valueRanges);
}

MenuEntrySlider::MenuEntrySlider(const UIRecordItemRefT *ref, const myRecordItem *item,
                                 VariableWrapper *variable, const QList<UnitT *> &units,
                                 QObject *parent)
    : MenuEntry(parent)
{
    bindReference(ref, item, variable, units);
    takeNumberLimits(item->datatype.valueRanges);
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
    writeEnteredNumber(data);
}
