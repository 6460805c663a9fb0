import QtQuick 2.15
import QtQuick.Controls 2.15

// One row of a menu list: loads the component the entry names and hands it the entry.
Item {
    id: root

    property var entry: null
    property var ioLink: null
    property int textRevision: 0
    property var openMenuIds: []
    property var searchHits: null
    readonly property bool entryVisible: (entry ? entry.visible : false)
                                         && (searchHits === null || searchHits.indexOf(entry) >= 0)

    signal loaded

    visible: entryVisible
    height: entryVisible && loader.item ? loader.item.height : 0

    // An entry whose value differs in the last comparison: a mark in the left margin that
    // shows the other value on hover.
    Rectangle {
        objectName: "comparisonMarker"
        readonly property string text: root.entry ? root.entry.comparisonText : ""
        // The shared tooltip that shows it.
        readonly property var tip: ToolTip.toolTip
        visible: root.entryVisible && text !== ""
        x: 2
        y: 8
        width: 10
        height: Math.max(0, root.height - 16)
        radius: 3
        color: "#ef6c00"

        MouseArea {
            id: markerHover
            anchors.fill: parent
            anchors.margins: -2
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
        }
        ToolTip.visible: markerHover.containsMouse
        ToolTip.text: text
        ToolTip.delay: 200
    }

    Loader {
        id: loader
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.entryVisible ? 16 : 0
        anchors.rightMargin: root.entryVisible ? 16 : 0
        onLoaded: {
            // The first values come with the creation (setSource), so that no binding of the
            // component sees a null entry; the changing ones stay bound.
            item.textRevision = Qt.binding(function () {
                return root.textRevision
            })
            item.openMenuIds = Qt.binding(function () {
                return root.openMenuIds
            })
            item.searchHits = Qt.binding(function () {
                return root.searchHits
            })
            root.loaded()
        }
    }

    Component.onCompleted: {
        if (entry) {
            loader.setSource(entry.qmlFileName, {
                                 "entry": entry,
                                 "ioLink": ioLink,
                                 "textRevision": textRevision,
                                 "openMenuIds": openMenuIds,
                                 "searchHits": searchHits
                             })
            console.debug("entry loader completed", entry, entry.id)
        } else {
            console.debug("entry is null")
        }
    }
}
