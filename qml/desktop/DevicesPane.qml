import QtQuick 2.15
import QtQuick.Controls 2.15

// The devices pane of the main window: the device list and the live values of the connected
// sensor.
Pane {
    id: root

    // The connected sensor's process data handler and device model; null without them.
    property var processData: null
    property var ioLink: null

    padding: 0

    CurrentProcessDataGroupBox {
        id: processDataBox
        objectName: "currentProcessDataBox"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        processData: root.processData
        ioLink: root.ioLink
    }
}
