import QtQuick 2.15
import QtQuick.Controls 2.15

// The translated name of a menu entry above its control, with its hints (EntryHints).
Label {
    id: label

    property alias description: hints.description
    property alias marked: hints.marked
    property alias markTip: hints.markTip

    color: "#4f4f4f"
    elide: Text.ElideRight
    rightPadding: hints.width + 4

    HoverHandler {
        id: hover
    }
    EntryHints {
        id: hints
        x: Math.min(label.contentWidth, label.width - label.rightPadding) + 4
        anchors.verticalCenter: parent.verticalCenter
        nameHovered: hover.hovered
    }
}
