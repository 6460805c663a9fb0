import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common/portname.js" as PortName

// The sensors found behind the adapters, each with its connect or disconnect button.
ListView {
    id: list

    readonly property var device: devicesModel.currentDevice
    readonly property bool rescanPending: rescanTimer.running

    // Rows of the filter model differ from rows of the devices model.
    function sourceRow(row) {
        return devicesFilterModel.getSourceRow(row)
    }

    model: devicesFilterModel
    clip: true
    // The model's current row as a row of this list; none while the filter hides it.
    function followCurrentRow() {
        currentIndex = devicesFilterModel.getFilteredRow(devicesModel.currentIndex)
    }

    Component.onCompleted: followCurrentRow()
    highlightFollowsCurrentItem: true
    highlight: Rectangle {
        color: "#e8e8e8"
    }
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AsNeeded
    }

    Timer {
        id: rescanTimer
        objectName: "rescanTimer"
        interval: 100
        repeat: false
        running: true
        onTriggered: {
            if (devicesModel.currentDevice) {
                console.log("Device connected: skip scan.")
            } else {
                devicesModel.startScan()
            }
        }
    }

    // The list listens, once, for the device going away: with the rows listening, as drawn
    // before, no row meant no rescan after a disconnect, and scanning never resumed.
    Connections {
        target: devicesModel
        function onCurrentDeviceChanged() {
            if (!devicesModel.currentDevice) {
                console.log("Device disconnected: perform device scan with a short delay.")
                rescanTimer.restart()
            }
        }
        function onCurrentIndexChanged() {
            list.followCurrentRow()
        }
    }
    Connections {
        target: devicesFilterModel
        function onModelReset() {
            list.followCurrentRow()
        }
        function onRowsInserted() {
            list.followCurrentRow()
        }
        function onRowsRemoved() {
            list.followCurrentRow()
        }
        function onLayoutChanged() {
            list.followCurrentRow()
        }
    }

    delegate: Item {
        id: row
        objectName: "deviceRow"
        width: list.width
        height: 50

        readonly property bool actionable: !list.device || model.connected
        readonly property bool buttonShown: model.connected || (model.hasIODD && !list.device)

        MouseArea {
            anchors.fill: parent
            enabled: row.actionable
            onClicked: devicesModel.currentIndex = list.sourceRow(index)
        }
        Image {
            id: icon
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            sourceSize.width: 64
            sourceSize.height: 64
            fillMode: Image.PreserveAspectFit
            source: model.icon ? model.icon : ""
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 16
            anchors.right: busy.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Label {
                objectName: "deviceName"
                width: parent.width
                elide: Text.ElideRight
                text: model.name
            }
            Row {
                spacing: 4
                Label {
                    objectName: "deviceAddress"
                    font.pointSize: 8
                    color: "#444444"
                    text: PortName.addressText(model.address)
                }
                Label {
                    objectName: "deviceNotAccessible"
                    font.pointSize: 8
                    color: "#444444"
                    visible: !model.isIOLinkDevice
                    text: qsTr("(Sensor not accessible)")
                }
                Label {
                    objectName: "deviceMissingIodd"
                    font.pointSize: 8
                    color: "#444444"
                    visible: model.isIOLinkDevice && !model.hasIODD
                    text: qsTr("(Missing IODD)")
                }
                Label {
                    objectName: "deviceLatestIodd"
                    font.pointSize: 8
                    color: "#444444"
                    visible: model.multipleIODD
                    text: qsTr("(Latest IODD)")
                }
            }
        }
        BusyIndicator {
            id: busy
            anchors.right: button.visible ? button.left : parent.right
            anchors.rightMargin: 9
            anchors.verticalCenter: parent.verticalCenter
            width: 35
            height: 35
            visible: model.connecting
            running: visible
        }
        Button {
            id: button
            objectName: "deviceButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: row.buttonShown
            enabled: !devicesModel.scanning && !list.rescanPending
            text: model.connected ? qsTr("Disconnect") : qsTr("Connect")
            onClicked: {
                if (model.connected) {
                    devicesModel.disconnectCurrentDevice()
                } else {
                    var source = list.sourceRow(index)
                    devicesModel.currentIndex = source
                    devicesModel.connectToDevice(source)
                }
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: "lightgrey"
        }
    }
}
