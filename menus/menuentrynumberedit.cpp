#include "menus/menuentrynumberedit.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

MenuEntryNumberEdit::MenuEntryNumberEdit(const UIVariableRefT *ref, VariableWrapper *variable,
                                         const QList<UnitT *> &units, QObject *parent)
    : MenuEntry(parent)
{
    bindReference(ref, variable, units);
    takeNumberLimits();
}

MenuEntryNumberEdit::MenuEntryNumberEdit(const UIRecordItemRefT *ref, const myRecordItem *item,
                                         VariableWrapper *variable, const QList<UnitT *> &units,
                                         QObject *parent)
    : MenuEntry(parent)
{
    bindReference(ref, item, variable, units);
    takeNumberLimits();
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
    writeEnteredNumber(data);
}
