import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The ISDU reads and writes of the connected sensor: what was sent and what came back, with
// the octets in hexadecimal and why an answer did not come.
ListView {
    id: list

    readonly property var widths: [96, 90, 60, 90]

    clip: true
    keyNavigationEnabled: true
    activeFocusOnTab: true
    boundsBehavior: Flickable.StopAtBounds
    headerPositioning: ListView.OverlayHeader
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AsNeeded
    }
    onCountChanged: positionViewAtEnd()

    header: Rectangle {
        width: list.width
        height: 26
        z: 2
        color: "#fafafa"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 8
            spacing: 8
            Repeater {
                model: [qsTr("Time"), qsTr("Direction"), qsTr("Service"), qsTr("Index")]
                Label {
                    Layout.preferredWidth: list.widths[index]
                    text: modelData
                    font.bold: true
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("Octets")
                font.bold: true
                font.pixelSize: 12
            }
        }
    }

    delegate: Item {
        id: logRow
        objectName: "logRow"
        width: list.width
        height: 24
        readonly property bool failed: model.error !== ""
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 8
            spacing: 8
            Label {
                Layout.preferredWidth: list.widths[0]
                text: Qt.formatTime(model.time, "hh:mm:ss.zzz")
                font.pixelSize: 12
            }
            Label {
                Layout.preferredWidth: list.widths[1]
                text: model.origin === "local" ? qsTr("\u2192 sent") : qsTr("\u2190 received")
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            Label {
                Layout.preferredWidth: list.widths[2]
                text: model.command === "write" ? qsTr("write") : qsTr("read")
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            Label {
                Layout.preferredWidth: list.widths[3]
                text: model.ioLinkIndex + " / " + model.ioLinkSubIndex
                font.pixelSize: 12
                font.family: "monospace"
            }
            Label {
                Layout.fillWidth: true
                text: logRow.failed ? model.error : model.messageText
                color: logRow.failed ? "#c62828" : "black"
                font.pixelSize: 12
                font.family: "monospace"
                elide: Text.ElideRight
            }
        }
    }

    Label {
        anchors.centerIn: parent
        visible: list.count === 0
        color: "#757575"
        text: list.model ? qsTr("No reads or writes yet.")
                         : qsTr("Connect a sensor to see its reads and writes.")
    }
}
