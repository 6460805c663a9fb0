import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15

// A number parameter with limits: the slider writes when it is released, the field when a
// number between the limits is accepted.
MenuEntryBase {
    id: root
    takesValue: true
    shownHeight: 100
    enabled: usable

    function takeEntryValue() {
        var value = Number(root.e.value)
        if (isFinite(value)) {
            slider.value = value
        }
    }

    // Takes the value it is created with too: a row scrolled back into view is made anew and
    // would otherwise sit at the lower limit until the next change.
    Component.onCompleted: {
        if (entry.valid) {
            takeEntryValue()
        }
    }

    Connections {
        target: root.entry
        function onValueChanged() {
            root.takeEntryValue()
        }
    }

    EntryLabel {
        id: label
        x: 16
        y: 8
        width: parent.width - x
        text: root.t(root.e.textId)
        description: root.descriptionText
        marked: root.differs
        markTip: root.defaultTip
    }
    Slider {
        id: slider
        objectName: "slider"
        anchors.left: parent.left
        anchors.leftMargin: 50
        anchors.right: numberField.left
        anchors.rightMargin: 16
        anchors.verticalCenter: numberField.verticalCenter
        Material.accent: "black"
        from: root.e.lowerLimit
        to: root.e.upperLimit
        stepSize: root.e.step
        snapMode: Slider.SnapAlways
        onPressedChanged: {
            if (!pressed) {
                root.entry.setDataFromUserInput(value)
            }
        }
    }
    NumberField {
        id: numberField
        anchors.right: parent.right
        anchors.rightMargin: 50
        anchors.top: label.bottom
        anchors.topMargin: 4
        lowerLimit: root.e.lowerLimit
        upperLimit: root.e.upperLimit
        decimals: root.e.digits
        unit: root.unitText(root.e.unit)
        locale: root.uiLocale
        currentValue: slider.value
        currentText: root.exactValueText
        // The number as typed: one beyond the limits is refused with its message.
        onNumberAccepted: root.entry.setDataFromUserInput(number)
    }
}
