#pragma once

#include "menus/menuentry.h"

// A string entered as text, at most maxLength octets long. An octet string is shown and entered
// as its octets in hexadecimal ("12 AB 07"), maxLength then counting the characters of that.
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
    // hexadecimal octets, within its length (anything else is refused).
    void setText(const QString &text);
    int getMaxLength() const { return m_maxLength; }

private:
    void setMaxLength(quint32 fixedLength);
    // The text as the datatype holds it: octets from hexadecimal; invalid for a text that is
    // no octets of the length (an inputRefused is emitted then).
    QVariant held(const QString &text);

    int m_maxLength = 0;
    bool m_octets = false;
    int m_octetCount = 0;
};
