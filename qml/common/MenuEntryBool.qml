import QtQuick 2.15
import QtQuick.Controls 2.15

// A check box for a boolean parameter; a click writes the new state.
MenuEntryBase {
    id: root
    takesValue: true
    shownHeight: 50

    CheckBox {
        id: checkBox
        objectName: "boolCheckBox"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        text: root.t(root.e.textId)
        enabled: root.usable
        checked: root.e.actValue
        onClicked: {
            root.entry.setDataFromUserInput(checked)
            // The click broke the binding; the box shows what the entry holds again, so that
            // a refused write that reads the old value back unticks it.
            checked = Qt.binding(function () {
                return root.e.actValue
            })
        }
        HoverHandler {
            id: boolHover
        }
    }
    EntryHints {
        anchors.left: checkBox.right
        anchors.verticalCenter: checkBox.verticalCenter
        description: root.descriptionText
        marked: root.differs
        markTip: root.defaultTip
        nameHovered: boolHover.hovered
    }
}
