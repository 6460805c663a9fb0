import QtQuick 2.15
import QtQuick.Controls 2.15

// Beside an entry's name: a help sign whose tooltip gives the IODD's description (also shown
// while the name is hovered), and a dot while the value is not the IODD's default.
Row {
    id: hints

    // The IODD's description, translated; empty without one.
    property string description: ""
    property bool marked: false
    // What the dot's tooltip says: the default.
    property string markTip: ""
    // The name beside the hints is hovered.
    property bool nameHovered: false

    spacing: 4

    ToolTip {
        objectName: "entryDescriptionTip"
        parent: hints
        visible: hints.description !== "" && (hints.nameHovered || helpHover.hovered)
        // It goes with the pointer; Escape stays with the field or panel that has the focus.
        closePolicy: Popup.NoAutoClose
        delay: 500
        timeout: 15000
        width: Math.min(implicitWidth, 420)
        contentItem: Label {
            text: hints.description
            wrapMode: Text.Wrap
            color: "white"
        }
    }
    Image {
        objectName: "entryHelp"
        anchors.verticalCenter: parent.verticalCenter
        visible: hints.description !== ""
        width: 14
        height: 14
        sourceSize.width: 28
        sourceSize.height: 28
        source: "qrc:/icons/help_outline-24px.svg"
        opacity: 0.55
        HoverHandler {
            id: helpHover
        }
    }
    Rectangle {
        objectName: "entryDefaultMark"
        anchors.verticalCenter: parent.verticalCenter
        visible: hints.marked
        width: 8
        height: 8
        radius: 4
        color: "#1565c0"
        HoverHandler {
            id: markHover
        }
        ToolTip.visible: markHover.hovered
        ToolTip.delay: 300
        ToolTip.text: hints.markTip
    }
}
