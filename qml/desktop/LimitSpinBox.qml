import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common/numbers.js" as Numbers

// An editable spin box of axis limits in whole units of the last shown decimal. It lives in a
// file of its own: an inline component does not see the imports of the file around it, and the
// number parser was then missing, so that every typed value fell back to the minimum.
SpinBox {
    id: root

    property int decimals: 0
    property var uiLocale: Qt.locale()
    readonly property real factor: Math.pow(10, decimals)

    editable: true
    textFromValue: function (value, locale) {
        return Number(value / factor).toLocaleString(uiLocale, "f", decimals)
    }
    valueFromText: function (text, locale) {
        var number = Numbers.parse(text, uiLocale)
        var scaled = Math.round(number * factor)
        // A value outside the range puts the current one back.
        return isNaN(number) || scaled < from || scaled > to ? value : scaled
    }
    // Signs, digits, separators and blanks (group separators of every locale) only.
    validator: RegularExpressionValidator {
        regularExpression: /[-+]?[0-9.,\s\x{00a0}\x{202f}']*/
    }
}
