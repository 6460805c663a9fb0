#include "menus/menuentryrecordselection.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

MenuEntryRecordSelection::MenuEntryRecordSelection(const myRecordItem *item,
                                                   VariableWrapper *variable, quint32 subindex,
                                                   QObject *parent)
    : MenuEntryRecordSelection(item->datatype.singleValues, variable, subindex, parent)
{
    setTextId(item->nameTextId);
}

MenuEntryRecordSelection::MenuEntryRecordSelection(const QList<SingleValueEntry *> &singleValues,
                                                   VariableWrapper *variable, quint32 subindex,
                                                   QObject *parent)
    : MenuEntry(parent)
    , m_singleValues(singleValues, Q_FUNC_INFO)
{
    setVariableWrapper(variable);
    setSubindex(subindex);
}

QString MenuEntryRecordSelection::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/common/MenuEntryRecordSelection.qml");
}

int MenuEntryRecordSelection::getCurrentIndex() const
{
    const QVariant raw = rawValue();
    if (!raw.isValid()) {
        return 0;
    }
    const int position = m_singleValues.positionOf(raw);
    if (position < 0) {
        qCWarning(lcMenus) << "Value" << raw << "not found in keys"
                           << qPrintable(m_singleValues.keyList());
        return 0;
    }
    return position;
}

void MenuEntryRecordSelection::setCurrentIndex(int position)
{
    const QVariant key = m_singleValues.keyAt(position);
    if (key.isValid()) {
        // Keys are raw values: they are stored as they are, not divided by the gradient.
        storeRawValue(key);
    }
}

void MenuEntryRecordSelection::setDataFromUserInput(const QVariant &data)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << data;
    }
    if (m_singleValues.isEmpty()) {
        return;
    }
    setCurrentIndex(data.toInt());
    requestWrite();
}
