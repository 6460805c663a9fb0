/*
 * Adds to a menu line a Boolean reading of the stored value and an input that writes at once.
 */
#pragma once

#include "menus/menuentry.h"

// A Boolean switched on or off.
class MenuEntryBool : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(bool actValue READ getActValue NOTIFY valueChanged)

public:
    MenuEntryBool(VariableWrapper *variable, quint32 subindex, QObject *parent = nullptr);

    QString qmlFileName() const override;
    void setDataFromUserInput(const QVariant &data) override;

    // Gives false while no value is known.
    bool getActValue() const { return rawValue().toBool(); }
};
