#pragma once

#include "menus/menuentry.h"

// A string entered as text, at most maxLength octets long.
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
    // Stores the text without writing it to the device.
    void setText(const QString &text);
    int getMaxLength() const { return m_maxLength; }

private:
    void setMaxLength(quint32 fixedLength);

    int m_maxLength = 0;
};
