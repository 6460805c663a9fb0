import QtQuick 2.15

// One IODD menu of the connected sensor as a page. The parameter views add its entry list;
// hasContent already follows the menu, so that the tabs show only the menus the IODD has.
Item {
    property string menuId
    property bool reverseView: false

    readonly property var device: devicesModel.currentDevice
    readonly property var menu: device && device.ioLink ? device.ioLink.getMenu(menuId) : null
    readonly property var entryModel: menu ? (reverseView ? menu.reversedEntryModel
                                                          : menu.entryModel) : null
    readonly property bool hasContent: entryModel ? entryModel.rowCount() > 0 : false
}
