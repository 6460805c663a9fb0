#include "menus/menuentrytextedit.h"

#include "iodd/userinterfaceelements.h"
#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>
#include <QRegularExpression>

MenuEntryTextEdit::MenuEntryTextEdit(const UIVariableRefT *ref, VariableWrapper *variable,
                                     QObject *parent)
    : MenuEntry(parent)
{
    setVariableWrapper(variable);
    setId(ref->variableId.value);
    m_octets = variable->getType(0) == OctetStringCode;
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
    m_octets = variable->getType(subindex) == OctetStringCode;
    setMaxLength(item ? item->datatype.fixedLength : 0);
    if (item) {
        setTextId(item->nameTextId);
    }
}

void MenuEntryTextEdit::setMaxLength(quint32 fixedLength)
{
    m_octetCount = int(fixedLength);
    // Two hexadecimal digits per octet and a blank between octets.
    m_maxLength = m_octets && fixedLength > 0 ? int(fixedLength) * 3 - 1 : int(fixedLength);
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
    if (m_octets) {
        return QString::fromLatin1(rawValue().toByteArray().toHex(' ').toUpper());
    }
    return rawValue().toString();
}

QVariant MenuEntryTextEdit::held(const QString &text)
{
    if (!m_octets) {
        return text;
    }
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[\\s:]")));
    const bool hex =
        QRegularExpression(QStringLiteral("^([0-9A-Fa-f]{2})*$")).match(digits).hasMatch();
    if (hex && (m_octetCount == 0 || digits.size() / 2 <= m_octetCount)) {
        return QByteArray::fromHex(digits.toLatin1());
    }
    emit inputRefused(
        tr("Enter up to %1 octets in hexadecimal, such as 12 AB 07.").arg(m_octetCount));
    return QVariant();
}

void MenuEntryTextEdit::setText(const QString &text)
{
    const QVariant value = held(text);
    if (value.isValid()) {
        setValue(value);
    }
}

void MenuEntryTextEdit::setDataFromUserInput(const QVariant &data)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << data;
    }
    const QVariant value = held(data.toString());
    if (value.isValid()) {
        storeAndWrite(value);
    }
}
