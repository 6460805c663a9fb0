#pragma once

#include "menus/menuentry.h"

// The line of a reference that names no usable variable: a placeholder that keeps the
// menu's shape.
class MenuEntryUndefined : public MenuEntry
{
    Q_OBJECT

public:
    explicit MenuEntryUndefined(QObject *parent = nullptr)
        : MenuEntry(parent)
    {
    }

    QString qmlFileName() const override
    {
        return QStringLiteral("qrc:/qml/common/MenuEntryUndefined.qml");
    }
};
