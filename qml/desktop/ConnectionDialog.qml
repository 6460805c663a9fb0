import QtQuick 2.15
import QtQuick.Controls 2.15

// Progress while a sensor is connected and its parameters are read. Cancel gives the connection
// up at once, also while the adapter is still busy with a call: the back end finishes it on
// its own.
Dialog {
    id: root

    readonly property var device: devicesModel.currentDevice
    readonly property string deviceState: device ? device.state : "notConnected"
    readonly property var ioLink: device ? device.ioLink : null
    readonly property int total: ioLink ? ioLink.syncTasksTotal : 0
    property int done: 0

    function takeProgress() {
        done = ioLink ? ioLink.syncTasksTotal - ioLink.syncTasksRemaining : 0
    }

    title: qsTr("Connecting")
    modal: true
    closePolicy: Popup.NoAutoClose
    width: 640
    height: 320
    parent: Overlay.overlay
    anchors.centerIn: parent
    visible: deviceState === "connecting" || deviceState === "syncing"

    onIoLinkChanged: takeProgress()
    onTotalChanged: takeProgress()

    Connections {
        target: root.ioLink
        function onSyncTasksRemainingChanged() {
            root.takeProgress()
        }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 16
        Label {
            objectName: "connectionText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.deviceState === "syncing"
                  ? qsTr("Updating Parameter ") + root.done + " / " + root.total
                  : qsTr("Waiting For Device")
        }
        ProgressBar {
            objectName: "connectionProgress"
            width: parent.width
            visible: root.deviceState === "syncing"
            from: 0
            to: Math.max(1, root.total)
            value: root.done
        }
        Button {
            objectName: "connectionCancel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Cancel")
            onClicked: devicesModel.disconnectCurrentDevice()
        }
    }
}
