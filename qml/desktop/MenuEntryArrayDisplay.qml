import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"

// An array shown element by element, each with the text of the event it holds.
MenuEntryBase {
    id: root
    shownHeight: pane.height

    function elementText(element) {
        var content = element.content
        var eventText = root.ioLink ? (root.textRevision, root.ioLink.translateEvent(content)) : ""
        if (eventText !== "") {
            return eventText
        }
        if (content === 0) {
            return qsTr("None")
        }
        var hex = content.toString(16).toUpperCase()
        while (hex.length < 6) {
            hex = "0" + hex
        }
        return "0x" + hex
    }

    FoldingPane {
        id: pane
        objectName: "arrayPane"
        x: 16
        width: parent.width - x
        title: root.t(root.e.textId)

        Column {
            width: pane.width
            Repeater {
                objectName: "arrayElements"
                model: root.e.byteArray
                Label {
                    width: pane.width
                    height: 24
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: root.t(root.e.textId) + "[" + modelData.index + "]: "
                          + root.elementText(modelData)
                }
            }
        }
    }
}
