import QtQuick 2.15

// One row of a menu list: loads the component the entry names and hands it the entry.
Item {
    id: root

    property var entry: null
    property var ioLink: null
    property int textRevision: 0
    property var openMenuIds: []
    readonly property bool entryVisible: entry ? entry.visible : false

    signal loaded

    visible: entryVisible
    height: entryVisible && loader.item ? loader.item.height : 0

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
            root.loaded()
        }
    }

    Component.onCompleted: {
        if (entry) {
            loader.setSource(entry.qmlFileName, {
                                 "entry": entry,
                                 "ioLink": ioLink,
                                 "textRevision": textRevision,
                                 "openMenuIds": openMenuIds
                             })
            console.debug("entry loader completed", entry, entry.id)
        } else {
            console.debug("entry is null")
        }
    }
}
