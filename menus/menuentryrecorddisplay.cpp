#include "menus/menuentryrecorddisplay.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

MenuEntryRecordDisplay::MenuEntryRecordDisplay(VariableWrapper *variable, quint32 subindex,
                                               QObject *parent)
    : MenuEntry(parent)
{
    setVariableWrapper(variable);
    setSubindex(subindex);
    if (const myRecordItem *item = findRecordItem(subindex)) {
        setTextId(item->nameTextId);
        m_singleValues = SingleValueMap(item->datatype.singleValues, Q_FUNC_INFO);
    } else if (subindex == 0) {
        m_singleValues =
            SingleValueMap(variable->getVariable()->datatype.singleValues, Q_FUNC_INFO);
    }
}

QString MenuEntryRecordDisplay::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/common/MenuEntryRecordDisplay.qml");
}

QVariant MenuEntryRecordDisplay::shownRawValue() const
{
    const QVariant raw = rawValue();
    return raw.isValid() ? raw : m_singleValues.localDefault();
}

int MenuEntryRecordDisplay::getCurrentValue() const
{
    const QVariant raw = shownRawValue();
    return isScaledNumber(raw) ? int(raw.toDouble() * getScale()) : raw.toInt();
}

QVariant MenuEntryRecordDisplay::getValue() const
{
    const QVariant raw = shownRawValue();
    bool found = false;
    const QString textId = m_singleValues.textFor(raw, &found);
    if (found) {
        return textId;
    }
    qCWarning(lcMenus) << "bad value number:" << getId() << getSubindex() << raw;
    qCWarning(lcMenus) << "Available entries:" << qPrintable(m_singleValues.keyList())
                       << m_singleValues.textIds();
    return QStringLiteral("undefined");
}
