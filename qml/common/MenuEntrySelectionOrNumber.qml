import QtQuick 2.15
import QtQuick.Controls 2.15

// A number parameter whose single values name only some of its values: one of their texts
// chosen from the list, or any other number of its range typed in the field. The list shows
// the current value's text, or "Other value" while the value is a number of its own.
MenuEntryBase {
    id: root
    takesValue: true
    shownHeight: 86

    readonly property int singleValueCount: e.textIds.length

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
        Row {
            spacing: 12
            ComboBox {
                id: combo
                objectName: "selectionOrNumberComboBox"
                anchors.verticalCenter: parent.verticalCenter
                width: 240
                enabled: root.usable
                model: root.e.textIds.map(function (textId) {
                    return root.t(textId)
                }).concat([qsTr("Other value")])
                currentIndex: root.e.currentIndex >= 0 ? root.e.currentIndex
                                                       : root.singleValueCount
                onActivated: {
                    if (index < root.singleValueCount) {
                        root.entry.chooseSingleValue(index)
                    } else {
                        numberField.field.forceActiveFocus()
                        numberField.field.selectAll()
                    }
                }
            }
            NumberField {
                id: numberField
                objectName: "selectionOrNumberField"
                anchors.verticalCenter: parent.verticalCenter
                enabled: root.usable
                lowerLimit: root.e.lowerLimit
                upperLimit: root.e.upperLimit
                decimals: root.decimalsOf(Number(root.e.value))
                inputDecimals: root.e.significantDecimals ? 15 : root.e.digits
                unit: root.unitText(root.e.unit)
                locale: root.uiLocale
                currentValue: {
                    var value = Number(root.e.value)
                    return isFinite(value) ? value : 0
                }
                currentText: root.exactValueText
                onNumberAccepted: root.entry.setDataFromUserInput(number)
            }
        }
    }
}
