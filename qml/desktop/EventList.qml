import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The events of the session, newest at the bottom: time, severity, mode, code, text and device.
// An event that is still active is marked with a bar and the word "active".
ListView {
    id: list

    readonly property var widths: [96, 110, 96, 64]

    function severityColour(severity) {
        switch (severity) {
        case "error":
            return "#c62828"
        case "warning":
            return "#e65100"
        case "notification":
            return "#1565c0"
        }
        return "#616161"
    }

    clip: true
    focus: true
    keyNavigationEnabled: true
    activeFocusOnTab: true
    boundsBehavior: Flickable.StopAtBounds
    headerPositioning: ListView.OverlayHeader
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AsNeeded
    }
    // New events come into sight.
    onCountChanged: positionViewAtEnd()
    highlight: Rectangle {
        color: "#eeeeee"
    }
    highlightMoveDuration: 0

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
                model: [qsTr("Time"), qsTr("Severity"), qsTr("Mode"), qsTr("Code")]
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
                text: qsTr("Event")
                font.bold: true
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
    }

    delegate: ItemDelegate {
        id: row
        objectName: "eventRow"
        width: list.width
        height: 30
        padding: 0
        readonly property bool active: model.active
        readonly property string severity: model.severity
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: (model.description !== "" ? model.description + "\n\n" : "")
                      + qsTr("Reported by %1").arg(model.device)
        onClicked: list.currentIndex = index

        Rectangle {
            objectName: "eventActiveMark"
            visible: row.active
            width: 4
            height: parent.height
            color: list.severityColour(row.severity)
        }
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
                objectName: "eventSeverity"
                Layout.preferredWidth: list.widths[1]
                text: model.severityText
                color: list.severityColour(row.severity)
                font.bold: row.severity === "error"
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            Label {
                Layout.preferredWidth: list.widths[2]
                text: model.modeText
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            Label {
                Layout.preferredWidth: list.widths[3]
                text: model.codeText
                font.pixelSize: 12
                font.family: "monospace"
            }
            Label {
                objectName: "eventText"
                Layout.fillWidth: true
                text: model.text
                font.pixelSize: 12
                font.bold: row.active
                elide: Text.ElideRight
            }
            Label {
                objectName: "eventActiveLabel"
                visible: row.active
                text: qsTr("active")
                font.pixelSize: 11
                font.bold: true
                color: "white"
                leftPadding: 6
                rightPadding: 6
                topPadding: 1
                bottomPadding: 1
                background: Rectangle {
                    radius: 3
                    color: list.severityColour(row.severity)
                }
            }
        }
    }

    Label {
        anchors.centerIn: parent
        visible: list.count === 0
        color: "#757575"
        text: qsTr("No events in this session.")
    }
}
