import QtQuick 2.15
import QtQuick.Controls 2.15

// A titled pane that folds its content away: a 32-pixel title row in bold with a light grey
// line under it and an arrow button at the right. A click on the title toggles it; the arrow
// tells its own signal, so that a caller can keep the state.
Column {
    id: root

    property alias title: titleLabel.text
    property bool expanded: false
    // A pane that cannot open shows its title only.
    property bool foldable: true
    default property alias content: inner.data

    signal arrowClicked

    Item {
        width: root.width
        height: 32
        Label {
            id: titleLabel
            objectName: "foldingTitle"
            anchors.left: parent.left
            anchors.right: arrow.left
            anchors.verticalCenter: parent.verticalCenter
            font.bold: true
            elide: Text.ElideRight
        }
        MouseArea {
            objectName: "foldingTitleArea"
            anchors.fill: parent
            enabled: root.foldable
            onClicked: root.expanded = !root.expanded
        }
        ToolButton {
            id: arrow
            objectName: "foldingArrow"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.foldable
            flat: true
            icon.source: root.expanded ? "qrc:/icons/keyboard_arrow_up-24px.svg"
                                       : "qrc:/icons/keyboard_arrow_down-24px.svg"
            onClicked: {
                root.expanded = !root.expanded
                root.arrowClicked()
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: "lightgrey"
        }
    }
    Item {
        id: body
        objectName: "foldingBody"
        width: root.width
        clip: true
        visible: root.expanded || unfolding.running
        height: root.expanded ? inner.implicitHeight : 0
        Behavior on height {
            NumberAnimation {
                id: unfolding
                duration: 50
            }
        }
        Column {
            id: inner
            width: parent.width
        }
    }
}
