import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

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
            autoY.checked = info.autoYRange
            yMin.value = Math.round(info.minY * yScale)
            yMax.value = Math.round(info.maxY * yScale)
        }
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Buttons of its own: Qt's standard ones keep the language they were made in.
    footer: DialogButtonBox {
        Button {
            objectName: "chartSettingsOk"
            text: qsTr("OK")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        Button {
            objectName: "chartSettingsCancel"
            text: qsTr("Cancel")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
    onAboutToShow: takeChartValues()
    onAccepted: {
        console.log("Ok clicked")
        tab.minAxis = new Date(xMin.value * 1000)
        tab.maxAxis = new Date(xMax.value * 1000)
        if (info && !info.isBoolean) {
            // Typed limits hold until the automatic range is chosen again.
            info.autoYRange = autoY.checked
            if (!autoY.checked) {
                info.minY = yMin.value / yScale
                info.maxY = yMax.value / yScale
            }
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
                uiLocale: root.uiLocale
                from: 0
                to: xMax.value - 1
            }
            Label {
                text: qsTr("Max")
            }
            LimitSpinBox {
                id: xMax
                objectName: "xMaxSpinBox"
                uiLocale: root.uiLocale
                from: xMin.value + 1
                to: 1000
            }
        }
        Label {
            text: qsTr("Y axis limits")
        }
        CheckBox {
            id: autoY
            objectName: "autoYRangeBox"
            text: qsTr("Fit to the values shown")
            enabled: root.info ? !root.info.isBoolean : false
        }
        RowLayout {
            enabled: root.info ? !root.info.isBoolean && !autoY.checked : false
            Label {
                text: qsTr("Min")
            }
            LimitSpinBox {
                id: yMin
                objectName: "yMinSpinBox"
                uiLocale: root.uiLocale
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
                uiLocale: root.uiLocale
                decimals: root.digits
                from: yMin.value + 1
                to: root.info ? Math.round(Math.min(root.info.highYaxisLimit * root.yScale, 2e9)) : 1
            }
        }
    }
}
