import QtQuick 2.15
import QtQuick.Controls 2.15
import "numbers.js" as Numbers

// The typed number of a slider or a number edit, with its unit above it and small OK and
// cancel buttons: Return, Enter or OK accept a number of the UI locale between the limits,
// Escape or cancel show the current value again.
Row {
    id: root

    property real lowerLimit
    property real upperLimit
    property int decimals
    // The decimals that may be typed.
    property int inputDecimals: decimals
    property string unit
    property var locale
    // The number the field falls back to.
    property real currentValue
    property alias field: field

    // A number between the limits was typed and accepted.
    signal numberAccepted(real number)

    function showCurrent() {
        field.text = Number(currentValue).toLocaleString(locale, "f", decimals)
    }
    function accept() {
        var number = Numbers.parse(field.text, locale)
        if (isNaN(number) || number < lowerLimit || number > upperLimit) {
            showCurrent()
            return
        }
        numberAccepted(number)
    }

    onCurrentValueChanged: showCurrent()
    onDecimalsChanged: showCurrent()
    onLocaleChanged: showCurrent()
    Component.onCompleted: showCurrent()

    spacing: 2

    Column {
        anchors.verticalCenter: parent.verticalCenter
        Label {
            objectName: "numberUnit"
            text: root.unit
            font.pixelSize: 11
            color: "#4f4f4f"
        }
        TextField {
            id: field
            objectName: "numberField"
            width: 110
            selectByMouse: true
            validator: DoubleValidator {
                bottom: root.lowerLimit
                top: root.upperLimit
                decimals: root.inputDecimals
                notation: DoubleValidator.StandardNotation
                locale: root.locale.name
            }
            // Keys, not accepted(): that is not emitted for a number outside the limits, which
            // must put the current value back.
            Keys.onReturnPressed: root.accept()
            Keys.onEnterPressed: root.accept()
            Keys.onEscapePressed: root.showCurrent()
        }
    }
    ToolButton {
        objectName: "numberOk"
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        padding: 4
        icon.source: "qrc:/icons/check_black_24dp.svg"
        icon.width: 18
        icon.height: 18
        onClicked: root.accept()
    }
    ToolButton {
        objectName: "numberCancel"
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        padding: 4
        icon.source: "qrc:/icons/close_black_24dp.svg"
        icon.width: 18
        icon.height: 18
        onClicked: root.showCurrent()
    }
}
