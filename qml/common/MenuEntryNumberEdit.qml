import QtQuick 2.15
import QtQuick.Controls 2.15

// A number parameter without a value range: a field that accepts a number of the UI locale
// within the datatype's limits.
MenuEntryBase {
    id: root
    takesValue: true
    shownHeight: 80
    enabled: usable

    Column {
        x: 16
        width: parent.width - x
        spacing: 2
        EntryLabel {
            width: parent.width
            text: root.t(root.e.textId)
            description: root.descriptionText
            marked: root.differs
            markTip: root.defaultTip
        }
        NumberField {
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
