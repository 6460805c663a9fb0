#include "menus/menuentrytextedit.h"

#include "iodd/iolinktime.h"
#include "iodd/userinterfaceelements.h"
#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

// Room for every shown time and for an entered one written out at length.
constexpr int timeTextLength = 40;

} // namespace

MenuEntryTextEdit::MenuEntryTextEdit(const UIVariableRefT *ref, VariableWrapper *variable,
                                     QObject *parent)
    : MenuEntry(parent)
{
    setVariableWrapper(variable);
    setId(ref->variableId.value);
    setForm(variable->getType(0), variable->getVariable()->datatype.fixedLength);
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
    setForm(variable->getType(subindex), item ? item->datatype.fixedLength : 0);
    if (item) {
        setTextId(item->nameTextId);
    }
}

void MenuEntryTextEdit::setForm(quint32 code, quint32 fixedLength)
{
    m_octetCount = int(fixedLength);
    switch (code) {
    case OctetStringCode:
        m_form = Form::Octets;
        // Two hexadecimal digits per octet and a blank between octets.
        m_maxLength = fixedLength > 0 ? int(fixedLength) * 3 - 1 : 0;
        break;
    case TimeCode:
    case TimeSpanCode:
        m_form = code == TimeCode ? Form::Time : Form::TimeSpan;
        m_maxLength = timeTextLength;
        break;
    default:
        m_form = Form::Text;
        m_maxLength = int(fixedLength);
        break;
    }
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
    switch (m_form) {
    case Form::Octets:
        return QString::fromLatin1(rawValue().toByteArray().toHex(' ').toUpper());
    case Form::Time:
    case Form::TimeSpan:
        return rawValue().isValid() ? getValue().toString() : QString();
    case Form::Text:
        break;
    }
    return rawValue().toString();
}

QVariant MenuEntryTextEdit::held(const QString &text)
{
    switch (m_form) {
    case Form::Text:
        return text;
    case Form::Time:
        if (const auto time = IOLinkTime::parseTime(text)) {
            return qulonglong(*time);
        }
        emit inputRefused(tr("Enter a date and time in UTC between 1900 and 2036, such as "
                             "2027-01-03T11:55:00.25Z."));
        return QVariant();
    case Form::TimeSpan:
        if (const auto span = IOLinkTime::parseTimeSpan(text)) {
            return qlonglong(*span);
        }
        emit inputRefused(tr("Enter a duration such as PT1H30M, PT0.5S or -P1DT2H."));
        return QVariant();
    case Form::Octets:
        break;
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
        storeRawValue(value);
    }
}

void MenuEntryTextEdit::setDataFromUserInput(const QVariant &data)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << data;
    }
    const QVariant value = held(data.toString());
    if (value.isValid()) {
        storeRawValue(value);
        requestWrite();
    }
}
