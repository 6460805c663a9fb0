import QtQuick 2.15

// One IODD menu of the connected sensor as a page.
Item {
    id: root

    property string menuId
    property bool reverseView: false
    // The device model of the connected sensor; null without one.
    property var ioLink: null
    readonly property bool hasContent: list.hasContent
    // Changes with the device model's language, so that the entries look their texts up again.
    property int textRevision: 0

    Connections {
        target: root.ioLink
        function onCurrentLanguageChanged() {
            ++root.textRevision
        }
    }

    MenuListView {
        id: list
        objectName: root.objectName + "List"
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        menuId: root.menuId
        reverseView: root.reverseView
        ioLink: root.ioLink
        textRevision: root.textRevision
    }
}
