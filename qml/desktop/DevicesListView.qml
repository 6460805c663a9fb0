import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common/portname.js" as PortName

// The sensors found behind the adapters, each with its connect or disconnect button.
ListView {
    id: list

    readonly property var device: devicesModel.currentDevice
    readonly property bool rescanPending: rescanTimer.running
    // The hint for an empty list waits for the first scan to end, and then stays through the
    // periodic ones.
    property bool scannedOnce: false

    // Rows of the filter model differ from rows of the devices model.
    function sourceRow(row) {
        return devicesFilterModel.getSourceRow(row)
    }

    model: devicesFilterModel
    clip: true
    // Reached with Tab; Up and Down choose a row, Return or Space press its button.
    activeFocusOnTab: true
    keyNavigationEnabled: false
    Keys.onUpPressed: selectRow(currentIndex - 1)
    Keys.onDownPressed: selectRow(currentIndex + 1)
    Keys.onReturnPressed: pressButtonOf(currentIndex)
    Keys.onEnterPressed: pressButtonOf(currentIndex)
    Keys.onSpacePressed: pressButtonOf(currentIndex)

    function selectRow(row) {
        if (row < 0 || row >= count || (devicesModel.currentDevice && !itemAtIndex(row).actionable)) {
            return
        }
        devicesModel.currentIndex = sourceRow(row)
        positionViewAtIndex(row, ListView.Contain)
    }
    function pressButtonOf(row) {
        var item = row >= 0 ? itemAtIndex(row) : null
        if (item && item.buttonShown) {
            item.pressButton()
        }
    }
    // The model's current row as a row of this list; none while the filter hides it.
    function followCurrentRow() {
        currentIndex = devicesFilterModel.getFilteredRow(devicesModel.currentIndex)
    }

    Component.onCompleted: followCurrentRow()
    highlightFollowsCurrentItem: true
    highlight: Rectangle {
        color: "#e8e8e8"
        border.color: list.activeFocus ? "#212121" : "transparent"
        border.width: 1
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
        function onScanningChanged() {
            if (!devicesModel.scanning) {
                list.scannedOnce = true
            }
        }
    }
    Connections {
        target: devicesFilterModel
        // After the list view's own handling of the reset, which puts its current row at 0.
        function onModelReset() {
            Qt.callLater(list.followCurrentRow)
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

        function pressButton() {
            if (model.connected) {
                devicesModel.disconnectCurrentDevice()
            } else {
                var source = list.sourceRow(index)
                devicesModel.currentIndex = source
                devicesModel.connectToDevice(source)
            }
        }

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
        // An icon the IODD names but its folder lacks: the generic one, as for no IODD.
        Image {
            objectName: "deviceNoIcon"
            anchors.fill: icon
            visible: icon.status === Image.Error
            sourceSize.width: 64
            sourceSize.height: 64
            source: "qrc:/icons/usb_black_24dp.svg"
            opacity: 0.5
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
            // A scan updates the rows in place, so a row's button works while it runs.
            focusPolicy: Qt.NoFocus
            text: model.connected ? qsTr("Disconnect") : qsTr("Connect")
            onClicked: row.pressButton()
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: "lightgrey"
        }
    }

    // Nothing to show: what to plug in, or why the adapters found are not listed.
    Label {
        objectName: "noAdapterHint"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        visible: list.count === 0 && list.scannedOnce
        wrapMode: Text.Wrap
        color: "#444444"
        text: devicesModel.count === 0
              ? qsTr("No IO-Link adapter found.\n\nPlug a mavroInterface USB adapter into this computer and connect the sensor to it; the list is searched again every 10 seconds.\n\nOn Linux the serial ports belong to the group dialout. If the adapter is plugged in and not listed, add your user to it (sudo adduser $USER dialout) and log in again.")
              : qsTr("The adapters found have no IO-Link sensor that answers.\n\nCheck the sensor's cable, or untick \"Filter USB Devices\" in the settings to see every port.")
    }
}
