#include "menus/menuentrysingledisplay.h"

#include "iodd/variable.h"
#include "variables/variablewrapper.h"

MenuEntrySingleDisplay::MenuEntrySingleDisplay(const UIVariableRefT *ref, VariableWrapper *variable,
                                               const QList<UnitT *> &units, QObject *parent)
    : MenuEntry(parent)
{
    if (!ref) {
        qFatal("uiVariableRef is null");
    }
    if (!variable) {
        qFatal("variable is null");
    }
    bindReference(ref, variable, units);
    const Variable *resolved = variable->getVariable();
    const quint32 code = resolved->value->code;
    if ((code == UIntegerCode || code == IntegerCode) &&
        !resolved->datatype.singleValues.isEmpty()) {
        m_singleValues = SingleValueMap(resolved->datatype.singleValues, Q_FUNC_INFO);
    }
}

MenuEntrySingleDisplay::MenuEntrySingleDisplay(const UIRecordItemRefT *ref,
                                               const myRecordItem *item, VariableWrapper *variable,
                                               const QList<UnitT *> &units, QObject *parent)
    : MenuEntry(parent)
{
    if (!ref || !item) {
        qFatal("uiRecordItemRef is null");
    }
    if (!variable) {
        qFatal("variable is null");
    }
    bindReference(ref, item, variable, units);
}

QString MenuEntrySingleDisplay::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/desktop/MenuEntrySingleDisplay.qml");
}

QString MenuEntrySingleDisplay::mobileQmlFileName() const
{
    return QStringLiteral("qrc:/qml/mobile/MenuEntrySingleDisplay.qml");
}

QString MenuEntrySingleDisplay::getSingleValue() const
{
    // The single values are raw values: the scaled value would miss them under a gradient.
    return m_singleValues.textFor(rawValue());
}
