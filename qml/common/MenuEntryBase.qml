import QtQuick 2.15
import QtQuick.Controls 2.15
import "numbers.js" as Numbers

// What every entry component is given by the list that shows it: the entry, the device model
// for its texts, and a revision that changes with the device model's language, so that the
// texts are looked up again.
Item {
    property var entry: null
    property var ioLink: null
    property int textRevision: 0
    // The ids of the menus open above this entry, the innermost last.
    property var openMenuIds: []
    // The entries a search found; null while nothing is searched.
    property var searchHits: null
    readonly property var uiLocale: Qt.locale(settings.language)
    // The entry for bindings: while the entry is gone (its device model deleted before the
    // component), an empty one, so that no binding reads a property of null.
    readonly property var e: entry ? entry : ({
                                                  "textIds": [],
                                                  "byteArray": [],
                                                  "visible": false,
                                                  "valid": false
                                              })

    function t(textId) {
        return textRevision, (ioLink ? ioLink.translate(textId) : "(" + textId + ")")
    }
    // The IODD's description of the entry; empty without one.
    readonly property string descriptionText: e.description ? e.description : ""
    readonly property bool differs: e.differsFromDefault === true
    // The default as the entry's dot tells it.
    readonly property string defaultTip: {
        var value = e.defaultValue
        if (value === undefined || value === null || value === "") {
            return qsTr("Differs from the default")
        }
        if (typeof value === "boolean") {
            return qsTr("Default: %1").arg(value ? qsTr("on") : qsTr("off"))
        }
        if (typeof value === "number") {
            var unit = unitText(e.unit)
            return qsTr("Default: %1").arg(numberText(value) + (unit !== "" ? " " + unit : ""))
        }
        return qsTr("Default: %1").arg(String(value))
    }
    function unitText(unitCode) {
        return textRevision, (ioLink && unitCode ? ioLink.translateUnit(unitCode) : "")
    }
    function decimalsOf(value) {
        return entry ? Numbers.decimals(value, entry.digits, entry.significantDecimals) : 0
    }
    function numberText(value) {
        return entry ? Numbers.format(value, entry.digits, entry.significantDecimals, uiLocale)
                     : "?"
    }
    // The entry's value as text where a number would round it (an integer beyond 2^53 without
    // gradient), exact and in the locale with the entry's decimals; empty for every other value.
    readonly property string exactValueText: {
        if (!e.valueText || Math.abs(Number(e.valueText)) <= 9007199254740991) {
            return ""
        }
        var digits = Numbers.formatDigits(e.valueText, uiLocale)
        return e.digits > 0 ? digits + uiLocale.decimalPoint + "0".repeat(e.digits) : digits
    }

    // The input may be used: a value has arrived, or the value is one the sensor does not give
    // back (write-only), which the input only writes.
    readonly property bool usable: e.valid === true || e.writeOnly === true
    // The message of the entry's last refused input, shown below its control for a while.
    property string refusal: ""

    Connections {
        target: entry
        ignoreUnknownSignals: true
        function onInputRefused(message) {
            refusal = message
            refusalTimer.restart()
        }
    }
    Timer {
        id: refusalTimer
        interval: 8000
        onTriggered: refusal = ""
    }
    // Set by the inputs of a value: they say when the sensor does not give it back (a command
    // button only ever writes, a display has nothing to say).
    property bool takesValue: false
    readonly property bool noteShown: note.text !== ""
    Label {
        id: note
        objectName: "entryNote"
        x: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        visible: parent.height > 0 && text !== ""
        font.pixelSize: 11
        color: refusal !== "" ? "#b00020" : "#6f6f6f"
        text: refusal !== "" ? refusal
                             : takesValue && e.writeOnly === true
                               ? qsTr("Write-only: the sensor does not give this value back.")
                               : ""
    }

    // The height while shown; an invisible entry takes none (its own visibility, not that of
    // a page that is not current).
    property real shownHeight: 50

    visible: entry ? entry.visible : false
    // The note takes a line of its own below the control.
    height: entry && entry.visible ? shownHeight + (noteShown ? 16 : 0) : 0
    implicitHeight: height
}
