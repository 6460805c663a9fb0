import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"

// A read-only value with its unit, or the text of its single value.
MenuEntryBase {
    id: root
    shownHeight: 48

    Column {
        x: 16
        width: parent.width - x
        spacing: 4
        EntryLabel {
            width: parent.width
            text: root.t(root.e.textId)
            description: root.descriptionText
            marked: root.differs
            markTip: root.defaultTip
        }
        Label {
            objectName: "singleDisplayValue"
            width: parent.width
            elide: Text.ElideRight
            text: {
                if (root.e.singleValue !== "") {
                    return root.t(root.e.singleValue)
                }
                var unit = root.unitText(root.e.unit)
                var number = root.exactValueText !== "" ? root.exactValueText
                                                        : root.numberText(root.e.value)
                return number + (unit !== "" ? " " + unit : "")
            }
        }
    }
}
