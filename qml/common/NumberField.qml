import QtQuick 2.15
import QtQuick.Controls 2.15
import "numbers.js" as Numbers

// The typed number of a slider or a number edit, with its unit above it, small OK and cancel
// buttons and the range beside them: Return, Enter or OK accept a number of the UI locale
// between the limits; anything else is refused with a message that names the range, and the
// typed text stays selected to be mended. Escape or cancel show the current value again.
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
    // The current value's exact text where the entry gives one (an integer beyond 2^53): shown
    // for currentValue while that is its number.
    property string currentText
    property alias field: field

    // A number between the limits was typed and accepted; an integer beyond the 53 bits of a
    // double comes as its decimal text, so that the entry takes it exactly.
    signal numberAccepted(var number)

    // The limits are told where they are numbers a user types, not a datatype's extremes.
    readonly property bool rangeShown: Math.abs(lowerLimit) < 1e10 && Math.abs(upperLimit) < 1e10
    readonly property string rangeText: qsTr("%1 to %2").arg(limitText(lowerLimit))
                                                       .arg(limitText(upperLimit))

    function limitText(limit) {
        return Number(limit).toLocaleString(locale, "f", decimals)
    }
    function showCurrent() {
        refused.close()
        var exact = currentText !== "" && locale !== undefined
                && Numbers.parse(currentText, locale) === currentValue
        field.text = exact ? currentText
                           : Number(currentValue).toLocaleString(locale, "f", decimals)
    }
    function accept() {
        var number = Numbers.parse(field.text, locale)
        if (isNaN(number) || number < lowerLimit || number > upperLimit) {
            refused.text = isNaN(number) ? qsTr("Not a number. Allowed: %1.").arg(rangeText)
                                         : qsTr("Out of range. Allowed: %1.").arg(rangeText)
            refused.open()
            field.forceActiveFocus()
            field.selectAll()
            return
        }
        refused.close()
        numberAccepted(Numbers.exact(field.text, number, inputDecimals))
    }

    onCurrentValueChanged: showCurrent()
    onCurrentTextChanged: showCurrent()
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
            ToolTip {
                id: refused
                objectName: "numberRefused"
                timeout: 6000
                // Escape is the field's: it puts the current value back.
                closePolicy: Popup.NoAutoClose
            }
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
    Label {
        objectName: "numberRange"
        anchors.verticalCenter: parent.verticalCenter
        // A common least width, so that the sliders of a page end at one line.
        width: Math.max(implicitWidth, 120)
        leftPadding: 4
        visible: root.rangeShown
        font.pixelSize: 11
        color: "#616161"
        text: root.rangeText + (root.unit !== "" ? " " + root.unit : "")
    }
}
