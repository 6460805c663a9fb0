import QtQuick 2.15
import QtQuick.Controls 2.15

// The entries of one menu of the connected sensor, each drawn by the component it names.
ListView {
    id: list

    property string menuId
    property bool reverseView: false
    // The device model of the connected sensor; null without one.
    property var ioLink: null
    property int textRevision: 0
    // The menus open above this list (for a sub-menu's list); this one is added for its rows.
    property var openMenuIds: []
    // The entries a search found (null: no search): only these are shown.
    property var searchHits: null
    readonly property var menu: ioLink ? ioLink.getMenu(menuId) : null
    // Follows the rows as they come and go (count), not a row count read once.
    readonly property bool hasContent: model ? count > 0 : false

    model: menu ? (reverseView ? menu.reversedEntryModel : menu.entryModel) : null
    clip: true
    // Rows that grow and shrink while they unfold stay made, and the scroll bar steady.
    cacheBuffer: 6000
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AsNeeded
    }

    delegate: MenuEntryLoader {
        width: list.width
        entry: model.entry
        ioLink: list.ioLink
        textRevision: list.textRevision
        openMenuIds: list.openMenuIds.concat([list.menuId])
        searchHits: list.searchHits
        onLoaded: console.debug("loaded", entry ? entry.id : "")
        Component.onDestruction: console.debug("destroyed", entry ? entry.id : "")
    }
}
