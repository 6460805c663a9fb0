import QtQuick 2.15
import QtQuick.Controls 2.15
import "numbers.js" as Numbers

// The current process data values: for every reference whose condition applies, one line per
// value with its translated name and a display chosen by the kind of value.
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
                    readonly property string rule: {
                        if (!info) {
                            return "undefined"
                        }
                        var value = info.value
                        if (!info.isOutput) {
                            if (info.isOutOfRange)
                                return "outOfRange"
                            if (typeof value === "number")
                                return "number"
                            if (typeof value === "boolean")
                                return "boolean"
                            return "other"
                        }
                        return typeof value === "boolean" ? "switch" : "undefined"
                    }
                    onRuleChanged: if (info) console.debug("State: " + rule + ": " + info.id + ": "
                                                 + !info.isOutput + ": " + info.isOutput + ": "
                                                 + info.isOutOfRange + ": " + typeof info.value)
                    width: root.width
                    height: Math.max(nameLabel.implicitHeight, 24)

                    Label {
                        id: nameLabel
                        width: parent.width / 2 - 8
                        anchors.verticalCenter: parent.verticalCenter
                        font.bold: true
                        wrapMode: Text.Wrap
                        text: root.textRevision, line.info ? root.translate(line.info.id) : ""
                    }
                    Label {
                        objectName: "processValueText"
                        x: parent.width / 2
                        width: line.rule === "outOfRange" ? 150 : parent.width / 2
                        anchors.verticalCenter: parent.verticalCenter
                        wrapMode: Text.Wrap
                        visible: line.rule !== "boolean" && line.rule !== "switch"
                        text: {
                            switch (line.rule) {
                            case "outOfRange":
                                return line.info.singleValue !== ""
                                        ? (root.textRevision, root.translate(line.info.singleValue)) : ""
                            case "number":
                                var unit = (root.textRevision, root.translateUnit(line.info.unit))
                                return Number(line.info.value).toLocaleString(
                                            root.uiLocale, "f", line.info.digits)
                                        + (unit !== "" ? " " + unit : "")
                            case "other":
                                return "-- " + line.info.value
                            default:
                                return "UNDEFINED"
                            }
                        }
                    }
                    Rectangle {
                        objectName: "processValueLamp"
                        x: parent.width / 2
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
                        x: parent.width / 2
                        anchors.verticalCenter: parent.verticalCenter
                        visible: line.rule === "switch"
                        checked: line.info ? line.info.value === true : false
                        onToggled: line.info.valueOut = checked
                    }
                }
            }
        }
    }
}
