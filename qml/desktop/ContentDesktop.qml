import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Layouts 1.15

ApplicationWindow {
    id: window

    readonly property var device: devicesModel.currentDevice

    visible: true
    minimumWidth: 1024
    minimumHeight: 600
    title: qsTr("Parvella RAVavo Zured - Norvane GmbH")

    Material.theme: Material.Light
    Material.accent: "#ff0000"
    Material.primary: "#d20a11"
    color: "white"

    footer: Pane {
        height: 32
        padding: 0
        leftPadding: 8

        RowLayout {
            anchors.fill: parent
            spacing: 8

            Label {
                objectName: "footerStatusTitle"
                text: qsTr("Status:")
            }
            Label {
                objectName: "footerDeviceState"
                text: window.device ? window.device.state : qsTr("Not connected")
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }
}
