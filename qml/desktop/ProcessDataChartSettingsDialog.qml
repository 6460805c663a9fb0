import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../common/numbers.js" as Numbers

// The axis limits of one chart: the X range for all charts of the tab, the Y range for this one.
Dialog {
    id: root

    property var info: null
    property var tab: null
    readonly property int digits: info ? info.digits : 0
    readonly property real yScale: Math.pow(10, digits)
    readonly property var uiLocale: Qt.locale(settings.language)

    function takeChartValues() {
        xMin.value = tab ? Math.round(tab.minAxis.getTime() / 1000) : 0
        xMax.value = tab ? Math.round(tab.maxAxis.getTime() / 1000) : 30
        if (info) {
            yMin.value = Math.round(info.minY * yScale)
            yMax.value = Math.round(info.maxY * yScale)
        }
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    standardButtons: Dialog.Ok | Dialog.Cancel
    onAboutToShow: takeChartValues()
    onAccepted: {
        console.log("Ok clicked")
        tab.minAxis = new Date(xMin.value * 1000)
        tab.maxAxis = new Date(xMax.value * 1000)
        if (info && !info.isBoolean) {
            info.minY = yMin.value / yScale
            info.maxY = yMax.value / yScale
        }
    }
    onRejected: {
        console.log("Cancel clicked")
        takeChartValues()
    }

    header: DialogHeader {
        text: qsTr("Chart Settings")
        titleObjectName: "chartSettingsTitle"
        closeObjectName: "chartSettingsClose"
        onCloseClicked: root.reject()
    }

    component LimitSpinBox: SpinBox {
        editable: true
        // Whole units of the last shown decimal.
        property int decimals: 0
        property real factor: Math.pow(10, decimals)
        textFromValue: function (value, locale) {
            return Number(value / factor).toLocaleString(root.uiLocale, "f", decimals)
        }
        valueFromText: function (text, locale) {
            var number = Numbers.parse(text, root.uiLocale)
            var scaled = Math.round(number * factor)
            // A value outside the range puts the current one back.
            return isNaN(number) || scaled < from || scaled > to ? value : scaled
        }
        // Signs, digits, separators and blanks (group separators of every locale) only.
        validator: RegularExpressionValidator {
            regularExpression: /[-+]?[0-9.,\s\x{00a0}\x{202f}']*/
        }
    }

    ColumnLayout {
        spacing: 8
        Label {
            text: qsTr("X axis limits [s]. Applies to all charts.")
        }
        RowLayout {
            Label {
                text: qsTr("Min")
            }
            LimitSpinBox {
                id: xMin
                objectName: "xMinSpinBox"
                from: 0
                to: xMax.value - 1
            }
            Label {
                text: qsTr("Max")
            }
            LimitSpinBox {
                id: xMax
                objectName: "xMaxSpinBox"
                from: xMin.value + 1
                to: 1000
            }
        }
        Label {
            text: qsTr("Y axis limits")
        }
        RowLayout {
            enabled: root.info ? !root.info.isBoolean : false
            Label {
                text: qsTr("Min")
            }
            LimitSpinBox {
                id: yMin
                objectName: "yMinSpinBox"
                decimals: root.digits
                from: root.info ? Math.round(Math.max(root.info.lowYaxisLimit * root.yScale, -2e9)) : 0
                to: yMax.value - 1
            }
            Label {
                text: qsTr("Max")
            }
            LimitSpinBox {
                id: yMax
                objectName: "yMaxSpinBox"
                decimals: root.digits
                from: yMin.value + 1
                to: root.info ? Math.round(Math.min(root.info.highYaxisLimit * root.yScale, 2e9)) : 1
            }
        }
    }
}
