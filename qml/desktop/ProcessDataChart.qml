import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCharts 2.15

// The time chart of one process data value; the tab shares the X range, the cursor and the
// widest Y label among its charts.
Item {
    id: root

    property var info: null
    // The process data handler: it names values and units, also once the sensor has gone.
    property var processData: null
    property var tab: null
    property int textRevision: 0
    readonly property bool isBoolean: info ? info.isBoolean : false
    readonly property int digits: info ? info.digits : 0
    readonly property var uiLocale: Qt.locale(settings.language)
    readonly property alias valueSeries: valueSeries
    readonly property alias xAxis: xAxis
    readonly property alias yAxis: yAxis
    readonly property alias boolAxis: boolAxis

    // Ticks that show one step of the value's digits while the range is small, else 5; never
    // fewer than 2 (equal minimum and maximum gave 1, an axis without its range).
    function yTickCount(minimum, maximum, decimals) {
        var steps = Math.round((maximum - minimum) * Math.pow(10, decimals))
        return Math.max(2, steps < 5 ? steps + 1 : 5)
    }

    function labelWidth() {
        var width = 0
        if (isBoolean) {
            width = Math.max(qsTr("Low").length, qsTr("High").length)
        } else if (info) {
            width = Math.max(Number(info.minY).toFixed(digits).length,
                             Number(info.maxY).toFixed(digits).length)
        }
        return width * fontMetrics.averageCharacterWidth
    }

    function alignLabels() {
        if (!tab || chart.plotArea.width <= 0) {
            return
        }
        var own = labelWidth()
        if (own < tab.maxLabelTextPixelSize) {
            chart.margins.left = 1.335 * (tab.maxLabelTextPixelSize - own)
        } else {
            chart.margins.left = 0
            tab.maxLabelTextPixelSize = own
        }
    }

    function refreshCursor() {
        if (!info || !tab) {
            return
        }
        var position = tab.selectedTimePos
        var visible = tab.visibleCursor && position >= xAxis.min.getTime()
                && position <= xAxis.max.getTime()
        info.updateCursor(cursorLine, position, visible)
        var point = info.findCursorPosition(valueSeries, position, true)
        if (!visible || point.y === info.lowYaxisLimit) {
            caption.visible = false
            return
        }
        // When, what and in which unit: "12.34 s: 466.0 mm".
        var shown = isBoolean ? (point.y >= 0.5 ? qsTr("High") : qsTr("Low"))
                              : Number(point.y).toLocaleString(uiLocale, "f", digits)
        var unit = info.unit !== "" && processData ? processData.translateUnit(info.unit) : ""
        caption.text = Number(position / 1000).toLocaleString(uiLocale, "f", 2) + " s: " + shown
                + (unit !== "" ? " " + unit : "")
        var at = chart.mapToPosition(point, valueSeries)
        var area = chart.plotArea
        caption.x = Math.min(at.x, area.x + area.width - caption.width)
        caption.y = Math.max(area.y, at.y - caption.height)
        caption.visible = point.y >= info.minY && point.y <= info.maxY
    }

    height: isBoolean ? 200 : 350

    FontMetrics {
        id: fontMetrics
        font.pointSize: 10
    }

    Row {
        id: titleRow
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        Label {
            objectName: "chartTitle"
            anchors.verticalCenter: parent.verticalCenter
            font.bold: true
            text: root.textRevision, root.info ? (root.processData ? root.processData.translate(root.info.id)
                                                                : "(" + root.info.id + ")") : ""
        }
        ToolButton {
            objectName: "chartSettingsButton"
            opacity: 0.6
            icon.source: "qrc:/icons/settings_black_24dp.svg"
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Process data chart settings.")
            onClicked: settingsDialog.open()
        }
    }

    ChartView {
        id: chart
        objectName: "chart"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleRow.bottom
        anchors.bottom: parent.bottom
        legend.visible: false
        backgroundRoundness: 0
        backgroundColor: "#f4f4f4"
        localizeNumbers: true
        locale: root.uiLocale
        antialiasing: true
        margins.top: 10
        margins.bottom: 0

        DateTimeAxis {
            id: xAxis
            min: root.tab ? root.tab.minAxis : new Date(0)
            max: root.tab ? root.tab.maxAxis : new Date(30000)
            tickCount: 5
            // Qt's "z" is the fraction of the second without trailing zeros: 7.5 s reads "07.5".
            format: max.getTime() >= 60000 ? "mm:ss" : "ss.z"
            labelsFont.pointSize: 10
            onMinChanged: if (root.info) root.info.minX = min
            onMaxChanged: if (root.info) root.info.maxX = max
        }
        ValueAxis {
            id: yAxis
            objectName: "yAxis"
            visible: !root.isBoolean
            min: root.info ? root.info.minY : 0
            max: root.info ? root.info.maxY : 1
            labelFormat: "%." + root.digits + "f"
            tickType: ValueAxis.TicksFixed
            tickCount: root.yTickCount(min, max, root.digits)
            labelsFont.pointSize: 10
        }
        CategoryAxis {
            id: boolAxis
            objectName: "boolAxis"
            visible: root.isBoolean
            min: 0
            max: 1
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
            labelsFont.pointSize: 10
            CategoryRange {
                label: qsTr("Low")
                endValue: 0
            }
            CategoryRange {
                label: " "
                endValue: 0.5
            }
            CategoryRange {
                label: qsTr("High")
                endValue: 1
            }
        }
        LineSeries {
            id: valueSeries
            objectName: "valueSeries"
            axisX: xAxis
            axisY: root.isBoolean ? boolAxis : yAxis
            color: "#ff0000"
            width: 1
        }
        LineSeries {
            id: cursorLine
            axisX: xAxis
            axisY: root.isBoolean ? boolAxis : yAxis
            color: "green"
            width: 1
        }

        onPlotAreaChanged: root.alignLabels()

        MouseArea {
            anchors.fill: parent
            function moveCursor(mouse, pressing) {
                var area = chart.plotArea
                var inside = mouse.x >= area.x && mouse.x <= area.x + area.width
                        && mouse.y >= area.y && mouse.y <= area.y + area.height
                if (pressing && !inside) {
                    root.tab.visibleCursor = false
                    return
                }
                var x = Math.max(area.x, Math.min(area.x + area.width, mouse.x))
                var value = chart.mapToValue(Qt.point(x, area.y), valueSeries)
                root.tab.selectedTimePos = value.x
                root.tab.visibleCursor = true
            }
            onPressed: moveCursor(mouse, true)
            onPositionChanged: if (pressed && root.tab.visibleCursor) moveCursor(mouse, false)
        }

        Label {
            id: caption
            objectName: "cursorCaption"
            visible: false
            padding: 2
            background: Rectangle {
                color: Qt.rgba(0, 0, 0, 0.1)
            }
        }
    }

    Connections {
        target: root.info
        function onChartChanged() {
            root.info.updateSeries(valueSeries)
            root.refreshCursor()
        }
        function onMaxYChanged() {
            if (!root.info.isChartRunning) {
                root.info.updateSeries(valueSeries)
            }
            root.refreshCursor()
            root.alignLabels()
        }
        function onMinYChanged() {
            root.alignLabels()
        }
    }
    Connections {
        target: root.tab
        function onSelectedTimePosChanged() {
            root.refreshCursor()
        }
        function onVisibleCursorChanged() {
            root.refreshCursor()
        }
        function onMaxLabelTextPixelSizeChanged() {
            root.alignLabels()
        }
    }
    Component.onCompleted: {
        if (info) {
            info.minX = xAxis.min
            info.maxX = xAxis.max
            // What the window holds already, also when no frame follows (paused, or the
            // sensor gone).
            info.updateSeries(valueSeries)
        }
    }

    ProcessDataChartSettingsDialog {
        id: settingsDialog
        objectName: "chartSettingsDialog"
        info: root.info
        tab: root.tab
    }
}
