import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// One IODD menu of the connected sensor as a page, with a search box that filters its entries
// by name (Ctrl+F) and a refresh that reads the page again (F5). While the page is shown, the
// values the IODD marks dynamic are read again every few seconds.
Item {
    id: root

    property string menuId
    property bool reverseView: false
    // The device model of the connected sensor; null without one.
    property var ioLink: null
    readonly property bool hasContent: list.hasContent
    // The id of the menu shown: menuId, or the menu that the IODD's role sets name for it.
    readonly property string shownMenuId: list.menu ? list.menu.id : ""
    // Changes with the device model's language, so that the entries look their texts up again.
    property int textRevision: 0
    // The entries the search found; null while nothing is searched.
    property var searchHits: null
    // The entries found, without the sub-menus that are shown for what they hold.
    readonly property int searchHitCount: {
        var count = 0
        for (var i = 0; searchHits && i < searchHits.length; ++i) {
            if (String(searchHits[i].qmlFileName).indexOf("MenuEntrySubMenu") < 0) {
                ++count
            }
        }
        return count
    }
    readonly property int dynamicRefreshMs: 2000

    function refresh() {
        if (ioLink) {
            ioLink.refreshMenu(menuId, false)
        }
    }
    function startSearch() {
        searchField.forceActiveFocus()
        searchField.selectAll()
    }
    function search() {
        searchHits = ioLink && searchField.text !== "" ? ioLink.findEntries(menuId, searchField.text)
                                                       : null
    }

    onIoLinkChanged: search()
    onTextRevisionChanged: search()

    Connections {
        target: root.ioLink
        function onCurrentLanguageChanged() {
            ++root.textRevision
        }
    }

    Timer {
        objectName: "dynamicRefreshTimer"
        interval: root.dynamicRefreshMs
        repeat: true
        running: root.visible && root.ioLink !== null && root.hasContent
        onTriggered: root.ioLink.refreshMenu(root.menuId, true)
    }

    RowLayout {
        id: toolBar
        objectName: root.objectName + "ToolBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.rightMargin: 16
        anchors.topMargin: 8
        visible: root.hasContent
        height: visible ? 40 : 0
        spacing: 8

        TextField {
            id: searchField
            objectName: "menuSearchField"
            Layout.preferredWidth: 260
            Layout.minimumWidth: 140
            selectByMouse: true
            placeholderText: qsTr("Search by name (Ctrl+F)")
            onTextChanged: root.search()
            Keys.onEscapePressed: text = ""
        }
        Label {
            objectName: "menuSearchCount"
            visible: root.searchHits !== null
            color: root.searchHitCount === 0 ? "#c62828" : "#616161"
            font.pixelSize: 12
            text: root.searchHitCount === 0 ? qsTr("Nothing found")
                                            : qsTr("%n found", "", root.searchHitCount)
        }
        Item {
            Layout.fillWidth: true
        }
        ToolButton {
            objectName: "menuRefreshButton"
            icon.source: "qrc:/icons/baseline-refresh-24px.svg"
            text: qsTr("&Refresh")
            display: AbstractButton.TextBesideIcon
            font.capitalization: Font.MixedCase
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Read the values of this page from the sensor again (F5)")
            onClicked: root.refresh()
        }
    }

    MenuListView {
        id: list
        objectName: root.objectName + "List"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toolBar.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: 8
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        menuId: root.menuId
        reverseView: root.reverseView
        ioLink: root.ioLink
        textRevision: root.textRevision
        searchHits: root.searchHits
    }
}
