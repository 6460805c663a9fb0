import QtQuick 2.15
import QtQuick.Controls 2.15

// A number parameter without a value range: a field that accepts a number of the UI locale
// within the datatype's limits.
MenuEntryBase {
    id: root
    shownHeight: 80
    enabled: entry.valid

    Column {
        x: 16
        width: parent.width - x
        spacing: 2
        EntryLabel {
            width: parent.width
            text: root.t(root.entry.textId)
        }
        NumberField {
            lowerLimit: root.entry.lowerLimit
            upperLimit: root.entry.upperLimit
            decimals: root.decimalsOf(Number(root.entry.value))
            inputDecimals: root.entry.significantDecimals ? 15 : root.entry.digits
            unit: root.unitText(root.entry.unit)
            locale: root.uiLocale
            currentValue: {
                var value = Number(root.entry.value)
                return isFinite(value) ? value : 0
            }
            onNumberAccepted: root.entry.setDataFromUserInput(number)
        }
    }
}
