#include "menus/menuentrytextedit.h"

#include "iodd/userinterfaceelements.h"
#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

MenuEntryTextEdit::MenuEntryTextEdit(const UIVariableRefT *ref, VariableWrapper *variable,
                                     QObject *parent)
    : MenuEntry(parent)
{
    setVariableWrapper(variable);
    setId(ref->variableId.value);
    setMaxLength(variable->getVariable()->datatype.fixedLength);
}

MenuEntryTextEdit::MenuEntryTextEdit(const UIRecordItemRefT *ref, VariableWrapper *variable,
                                     quint32 subindex, QObject *parent)
    : MenuEntry(parent)
{
    setVariableWrapper(variable);
    setId(ref->variableId.value);
    setSubindex(subindex);
    // The record's own fixed length is 0: the item's datatype says how long its text may be.
    // The line is the item's, so it bears the item's name (the variable's names the record).
    const myRecordItem *item = findRecordItem(subindex);
    setMaxLength(item ? item->datatype.fixedLength : 0);
    if (item) {
        setTextId(item->nameTextId);
    }
}

void MenuEntryTextEdit::setMaxLength(quint32 fixedLength)
{
    m_maxLength = int(fixedLength);
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << "TextEdit fixed len: " << m_maxLength;
    }
}

QString MenuEntryTextEdit::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/common/MenuEntryTextEdit.qml");
}

QString MenuEntryTextEdit::getText() const
{
    return rawValue().toString();
}

void MenuEntryTextEdit::setText(const QString &text)
{
    setValue(text);
}

void MenuEntryTextEdit::setDataFromUserInput(const QVariant &data)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << data;
    }
    storeAndWrite(data.toString());
}
