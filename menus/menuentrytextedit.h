#pragma once

#include "menus/menuentry.h"

// A value entered as text: a string of at most maxLength octets; an octet string as its octets
// in hexadecimal ("12 AB 07"), maxLength then counting the characters of that; a point or span
// of time in the form of iodd/iolinktime.h.
class MenuEntryTextEdit : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(QString text READ getText WRITE setText NOTIFY valueChanged)
    Q_PROPERTY(int maxLength READ getMaxLength CONSTANT)

public:
    MenuEntryTextEdit(const UIVariableRefT *ref, VariableWrapper *variable,
                      QObject *parent = nullptr);
    MenuEntryTextEdit(const UIRecordItemRefT *ref, VariableWrapper *variable, quint32 subindex,
                      QObject *parent = nullptr);

    QString qmlFileName() const override;
    void setDataFromUserInput(const QVariant &data) override;

    QString getText() const;
    // Stores the text without writing it to the device; an octet string takes only
    // hexadecimal octets within its length, a time only its form (anything else is refused).
    void setText(const QString &text);
    int getMaxLength() const { return m_maxLength; }

private:
    enum class Form
    {
        Text,
        Octets,
        Time,
        TimeSpan,
    };

    void setForm(quint32 code, quint32 fixedLength);
    // The text as the datatype holds it; invalid for a text that is no value of the form
    // (an inputRefused is emitted then).
    QVariant held(const QString &text);

    Form m_form = Form::Text;
    int m_maxLength = 0;
    int m_octetCount = 0;
};
