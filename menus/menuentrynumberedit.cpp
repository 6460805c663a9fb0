#include "menus/menuentrynumberedit.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/bitfieldcodec.h"
#include "variables/variablewrapper.h"

#include <QDebug>

#include <cmath>

MenuEntryNumberEdit::MenuEntryNumberEdit(const UIVariableRefT *ref, VariableWrapper *variable,
                                         const QList<UnitT *> &units, QObject *parent)
    : MenuEntry(parent)
{
    bindReference(ref, variable, units);
    setLimits(*variable->getVariable()->value);
}

MenuEntryNumberEdit::MenuEntryNumberEdit(const UIRecordItemRefT *ref, const myRecordItem *item,
                                         VariableWrapper *variable, const QList<UnitT *> &units,
                                         QObject *parent)
    : MenuEntry(parent)
{
    bindReference(ref, item, variable, units);
    setLimits(*item->value);
}

// The raw range of the datatype (bit length, signedness), scaled by the gradient.
void MenuEntryNumberEdit::setLimits(const DatatypeValue &holder)
{
    double lower = 0.0;
    double upper = 0.0;
    datatypeLimits(holder.code, holder.bitLength, &lower, &upper);
    const double gradient = getScale();
    m_lowerLimit = qMin(lower * gradient, upper * gradient);
    m_upperLimit = qMax(lower * gradient, upper * gradient);
}

QString MenuEntryNumberEdit::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/common/MenuEntryNumberEdit.qml");
}

void MenuEntryNumberEdit::setDataFromUserInput(const QVariant &data)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << data;
    }
    bool ok = false;
    const double number = data.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < m_lowerLimit || number > m_upperLimit) {
        qCWarning(lcMenus) << Q_FUNC_INFO << "** WARNING: not a value for" << getId() << data
                           << "limits" << m_lowerLimit << m_upperLimit;
        return;
    }
    storeAndWrite(number);
}
