#pragma once

#include "../variables/wrapperfixture.h"

#include "iodd/documentelements.h"
#include "variables/variablelookup.h"

// The menu tests' IODD with its variable wrappers and the standard units, as the device model
// hands them to the menus.
struct MenuFixture : WrapperFixture
{
    explicit MenuFixture(const QString &path = QStringLiteral(PARVELLA_SOURCE_DIR
                                                              "/tests/menus/data/menus.xml"),
                         const QString &language = QStringLiteral("en"))
        : WrapperFixture(path, language)
    {
        units = document->unitDefinitions->unitCollection.last()->unit.items();
    }

    QList<UnitT *> units;
    // The wrappers by id, as the device model hands them to the menus.
    const VariableLookup lookup{variables};
};

#include "iodd/iodevicet.h"

// The first menu of the fixture's collection with this id.
inline MenuT *findMenu(const IODeviceT &document, const QString &id)
{
    const UserInterfaceT *ui = document.deviceFunction()->userInterface.last();
    for (MenuT *menu : ui->menuCollection.last()->menu.items()) {
        if (menu->id.value == id) {
            return menu;
        }
    }
    return nullptr;
}

// Every menu of the fixture's collection, in document order.
inline QList<MenuT *> allMenus(const IODeviceT &document)
{
    return document.deviceFunction()->userInterface.last()->menuCollection.last()->menu.items();
}
