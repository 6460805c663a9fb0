import QtQuick 2.15
import QtQuick.Controls 2.15
import "numbers.js" as Numbers

// The current process data values: for every reference whose condition applies, one line per
// value with its translated name and a display chosen by the value's datatype; outputs can be
// set.
Column {
    id: root

    property var processDataRefs: []
    // Text id and unit code to text; given by the user of the component.
    property var translate: function (id) {
        return "(" + id + ")"
    }
    property var translateUnit: function (unit) {
        return ""
    }
    readonly property var uiLocale: Qt.locale(settings.language)
    // Changes with the device model's language, so that the texts are looked up again.
    property int textRevision: 0

    spacing: 8

    Repeater {
        model: root.processDataRefs
        Column {
            id: refColumn
            readonly property var ref: modelData
            width: root.width
            spacing: 8
            visible: ref ? ref.conditionApplies : false
            Repeater {
                model: refColumn.ref ? refColumn.ref.recordItemInfos : []
                Item {
                    id: line
                    readonly property var info: modelData
                    readonly property string unitText: info && info.unit !== ""
                                                       ? (root.textRevision, root.translateUnit(info.unit))
                                                       : ""
                    readonly property string rule: {
                        if (!info) {
                            return "undefined"
                        }
                        var kind = info.kind
                        if (info.isOutput) {
                            if (kind === "boolean")
                                return "switch"
                            if (kind === "number")
                                return info.singleValues.length > 0 ? "selection" : "numberEdit"
                            if (kind === "string" || kind === "octets")
                                return "textEdit"
                            return "undefined"
                        }
                        if (kind === "none")
                            return "other"
                        if (info.isOutOfRange)
                            return "outOfRange"
                        if (kind === "number")
                            return "number"
                        if (kind === "boolean")
                            return "boolean"
                        return "text"
                    }
                    onRuleChanged: if (info) console.debug("State: " + rule + ": " + info.id + ": "
                                                 + !info.isOutput + ": " + info.isOutput + ": "
                                                 + info.isOutOfRange + ": " + info.kind)
                    width: root.width
                    height: Math.max(nameLabel.implicitHeight, valueSlot.height, 24)

                    Label {
                        id: nameLabel
                        width: parent.width / 2 - 8
                        anchors.verticalCenter: parent.verticalCenter
                        font.bold: true
                        wrapMode: Text.Wrap
                        text: root.textRevision, line.info ? root.translate(line.info.id) : ""
                    }
                    Item {
                        id: valueSlot
                        x: parent.width / 2
                        width: parent.width / 2
                        anchors.verticalCenter: parent.verticalCenter
                        height: Math.max(valueText.visible ? valueText.implicitHeight : 0,
                                         numberEdit.visible ? numberEdit.implicitHeight : 0,
                                         selection.visible ? selection.implicitHeight : 0,
                                         textEdit.visible ? textEdit.implicitHeight : 0,
                                         24)

                        Label {
                            id: valueText
                            objectName: "processValueText"
                            width: line.rule === "outOfRange" ? 150 : parent.width
                            anchors.verticalCenter: parent.verticalCenter
                            wrapMode: Text.Wrap
                            visible: ["outOfRange", "number", "text", "other", "undefined"]
                                     .indexOf(line.rule) >= 0
                            text: {
                                switch (line.rule) {
                                case "outOfRange":
                                    return line.info.singleValue !== ""
                                            ? (root.textRevision, root.translate(line.info.singleValue)) : ""
                                case "number":
                                    // A value the IODD names shows its name.
                                    if (line.info.singleValue !== "") {
                                        return (root.textRevision, root.translate(line.info.singleValue))
                                    }
                                    return Numbers.format(line.info.value, line.info.digits,
                                                          line.info.significantDecimals, root.uiLocale)
                                            + (line.unitText !== "" ? " " + line.unitText : "")
                                case "text":
                                    return line.info.valueText
                                case "other":
                                    return "-- " + (line.info.value === undefined ? "" : line.info.value)
                                default:
                                    return "UNDEFINED"
                                }
                            }
                        }
                        Rectangle {
                            objectName: "processValueLamp"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: line.rule === "boolean"
                            width: 10
                            height: 10
                            radius: 5
                            border.color: "#555555"
                            color: line.info && line.info.value === true ? "green" : "transparent"
                            Behavior on color {
                                ColorAnimation {
                                    duration: 120
                                }
                            }
                        }
                        Switch {
                            objectName: "processValueSwitch"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: line.rule === "switch"
                            checked: line.info ? line.info.value === true : false
                            onToggled: line.info.valueOut = checked
                        }
                        ComboBox {
                            id: selection
                            objectName: "processValueSelection"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(parent.width, 260)
                            visible: line.rule === "selection"
                            model: line.rule === "selection"
                                   ? (root.textRevision, line.info.singleValues.map(function (single) {
                                       return root.translate(single.textId)
                                   })) : []
                            currentIndex: {
                                if (line.rule !== "selection") {
                                    return -1
                                }
                                var singles = line.info.singleValues
                                for (var i = 0; i < singles.length; ++i) {
                                    if (singles[i].value === Number(line.info.value)) {
                                        return i
                                    }
                                }
                                return -1
                            }
                            onActivated: line.info.valueOut = line.info.singleValues[index].value
                        }
                        NumberField {
                            id: numberEdit
                            objectName: "processValueNumber"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: line.rule === "numberEdit"
                            lowerLimit: line.info ? line.info.lowLimit : 0
                            upperLimit: line.info ? line.info.highLimit : 0
                            decimals: line.info ? Numbers.decimals(Number(line.info.value), line.info.digits,
                                                                   line.info.significantDecimals) : 0
                            inputDecimals: line.info && line.info.significantDecimals ? 15
                                                                                       : (line.info ? line.info.digits : 0)
                            unit: line.unitText
                            locale: root.uiLocale
                            currentValue: {
                                var value = line.info ? Number(line.info.value) : 0
                                return isFinite(value) ? value : 0
                            }
                            // The value taken (or, refused, the one that stays) shows again.
                            onNumberAccepted: {
                                line.info.valueOut = number
                                showCurrent()
                            }
                        }
                        Row {
                            id: textEdit
                            anchors.verticalCenter: parent.verticalCenter
                            visible: line.rule === "textEdit"
                            spacing: 2
                            TextField {
                                id: textField
                                objectName: "processValueTextField"
                                width: 160
                                selectByMouse: true
                                // Octets as hexadecimal pairs; the sensor takes no more than its length.
                                placeholderText: line.info && line.info.kind === "octets"
                                                 ? "00 00" : ""
                                text: line.info ? line.info.valueText : ""
                                // The value taken (or, refused, the one that stays) shows again.
                                function send() {
                                    line.info.valueOut = text
                                    text = Qt.binding(function () {
                                        return line.info ? line.info.valueText : ""
                                    })
                                }
                                onAccepted: send()
                            }
                            ToolButton {
                                objectName: "processValueTextOk"
                                width: 32
                                height: 32
                                padding: 4
                                icon.source: "qrc:/icons/check_black_24dp.svg"
                                icon.width: 18
                                icon.height: 18
                                onClicked: textField.send()
                            }
                        }
                    }
                }
            }
        }
    }
}
