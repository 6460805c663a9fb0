import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The devices pane of the main window: the device list with its scan control, the live values
// of the connected sensor, and a short notification for the device's alerts.
Pane {
    id: root

    // The connected sensor's process data handler and device model; null without them.
    property var processData: null
    property var ioLink: null
    readonly property var device: devicesModel.currentDevice

    padding: 0

    Item {
        id: header
        objectName: "devicesHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 48
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            Label {
                objectName: "devicesTitle"
                text: qsTr("Devices")
                font.capitalization: Font.AllUppercase
                font.bold: true
            }
            Item {
                Layout.fillWidth: true
            }
            BusyIndicator {
                objectName: "deviceScanBusy"
                Layout.maximumHeight: 30
                Layout.preferredWidth: 30
                visible: devicesModel.scanning
                running: visible
            }
            ToolButton {
                objectName: "deviceRefreshButton"
                visible: !devicesModel.scanning
                icon.source: "qrc:/icons/baseline-refresh-24px.svg"
                onClicked: devicesModel.startScan()
            }
        }
    }

    DevicesListView {
        id: devicesList
        objectName: "devicesList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.bottom: processDataBox.visible ? processDataBox.top : parent.bottom
    }

    CurrentProcessDataGroupBox {
        id: processDataBox
        objectName: "currentProcessDataBox"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        maximumHeight: root.height * 0.6
        processData: root.processData
        ioLink: root.ioLink
    }

    // Alerts wait their turn, so that one arriving while another is shown is not lost; with
    // more waiting each is shown for a shorter time.
    property var pendingAlerts: []
    property int pendingCount: 0

    function queueAlert(text) {
        pendingAlerts.push(text)
        pendingCount = pendingAlerts.length
        if (!notification.visible) {
            showNextAlert()
        }
    }
    function showNextAlert() {
        if (pendingAlerts.length === 0) {
            return
        }
        notification.text = pendingAlerts.shift()
        pendingCount = pendingAlerts.length
        notification.open()
        notificationTimer.restart()
    }

    Connections {
        target: root.device
        function onAlertTextChanged(text) {
            root.queueAlert(text)
        }
    }

    Popup {
        id: notification
        objectName: "alertNotification"
        property alias text: notificationText.text
        x: processDataBox.x
        width: processDataBox.width
        y: (root.device ? processDataBox.y : root.height) - height - 8
        padding: 8
        closePolicy: Popup.CloseOnPressOutside
        background: Rectangle {
            color: "white"
            border.color: "#444444"
        }
        onClosed: Qt.callLater(root.showNextAlert)
        Column {
            width: notification.availableWidth
            spacing: 4
            Label {
                id: notificationText
                objectName: "alertText"
                width: parent.width
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "alertsWaiting"
                visible: root.pendingCount > 0
                width: parent.width
                horizontalAlignment: Text.AlignRight
                font.pixelSize: 11
                color: "#616161"
                text: qsTr("%n more waiting", "", root.pendingCount)
            }
        }
        Timer {
            id: notificationTimer
            interval: root.pendingCount > 0 ? 2500 : 5000
            onTriggered: notification.close()
        }
    }
}
