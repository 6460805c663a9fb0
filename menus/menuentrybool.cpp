#include "menus/menuentrybool.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

MenuEntryBool::MenuEntryBool(VariableWrapper *variable, quint32 subindex, QObject *parent)
    : MenuEntry(parent)
{
    setVariableWrapper(variable);
    setSubindex(subindex);
    if (const myRecordItem *item = findRecordItem(subindex)) {
        setTextId(item->nameTextId);
    }
}

QString MenuEntryBool::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/common/MenuEntryBool.qml");
}

void MenuEntryBool::setDataFromUserInput(const QVariant &data)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << data;
    }
    storeAndWrite(data.toBool());
}
