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

    Connections {
        target: root.device
        function onAlertTextChanged(text) {
            notification.text = text
            notification.open()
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
        Label {
            id: notificationText
            objectName: "alertText"
            width: notification.availableWidth
            wrapMode: Text.Wrap
        }
        Timer {
            running: notification.opened
            interval: 5000
            onTriggered: notification.close()
        }
    }
}
