import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"

// A sub-menu: its entries below a title that folds them away. A sub-menu already open above
// this one (a menu that refers back to itself) shows as a collapsed line only, so that it
// does not nest without end.
MenuEntryBase {
    id: root

    readonly property bool openAbove: openMenuIds.indexOf(e.id) >= 0

    shownHeight: pane.height

    Component.onCompleted: pane.expanded = entry.expanded && !openAbove
    // A search opens the sub-menus on the way to what it found; afterwards each is as it was.
    readonly property bool searched: searchHits !== null
    onSearchedChanged: pane.expanded = (searched || entry.expanded) && !openAbove

    FoldingPane {
        id: pane
        objectName: "subMenuPane"
        x: 16
        width: parent.width - x
        title: root.t(root.e.textId)
        foldable: !root.openAbove
        onArrowClicked: root.entry.expanded = expanded

        Loader {
            objectName: "subMenuListLoader"
            width: pane.width
            // Made when first opened, so that folded sub-menus cost nothing.
            active: pane.expanded || item !== null
            sourceComponent: MenuListView {
                objectName: "subMenuList"
                width: pane.width
                height: contentHeight
                interactive: false
                menuId: root.e.id
                ioLink: root.ioLink
                textRevision: root.textRevision
                openMenuIds: root.openMenuIds
                searchHits: root.searchHits
            }
        }
    }
}
