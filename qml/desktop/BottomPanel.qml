import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Layouts 1.15

// Docked below the pages: the session's events and the connected sensor's communication log,
// each with copy (and for the events clear and export). Escape closes it.
Pane {
    id: root

    property var device: null
    readonly property var history: devicesModel.eventHistory
    readonly property var log: device ? device.communicationModel : null
    property alias currentIndex: panelTabs.currentIndex
    // What the last copy or export did, shown beside the buttons for a moment.
    property string notice: ""

    function show(index) {
        panelTabs.setCurrentIndex(index)
        visible = true
        // Once the stack has shown the page: a hidden item takes no focus.
        Qt.callLater(function () {
            (panelTabs.currentIndex === 0 ? eventList : logList).forceActiveFocus()
        })
    }
    function toggle(index) {
        if (visible && panelTabs.currentIndex === index) {
            visible = false
        } else {
            show(index)
        }
    }
    function tell(text) {
        notice = text
        noticeTimer.restart()
    }

    // Sized by its place in the window, not by its content.
    implicitWidth: 400
    implicitHeight: 200
    padding: 0
    focusPolicy: Qt.ClickFocus

    Shortcut {
        sequence: StandardKey.Cancel
        enabled: root.visible && root.activeFocus
        onActivated: root.visible = false
    }
    background: Rectangle {
        color: "white"
        Rectangle {
            width: parent.width
            height: 1
            color: "#bdbdbd"
        }
    }

    Clipboard {
        id: clipboard
    }
    Timer {
        id: noticeTimer
        interval: 4000
        onTriggered: root.notice = ""
    }

    RowLayout {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 1
        height: 40
        spacing: 0

        TabBar {
            id: panelTabs
            objectName: "bottomPanelTabs"
            Layout.alignment: Qt.AlignBottom
            Material.accent: "black"
            Material.foreground: "grey"
            TabButton {
                objectName: "eventsTab"
                width: implicitWidth
                text: root.history.activeCount > 0
                      ? qsTr("Events (%1, %2 active)").arg(root.history.count)
                        .arg(root.history.activeCount)
                      : qsTr("Events (%1)").arg(root.history.count)
            }
            TabButton {
                objectName: "communicationTab"
                width: implicitWidth
                text: qsTr("Communication log")
            }
        }
        Label {
            objectName: "bottomPanelNotice"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            elide: Text.ElideRight
            color: "#444444"
            font.pixelSize: 12
            text: root.notice
        }
        ToolButton {
            objectName: "panelCopyButton"
            icon.source: "qrc:/icons/content_copy_black_24dp.svg"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Copy to clipboard")
            onClicked: {
                if (panelTabs.currentIndex === 0) {
                    clipboard.copyText(root.history.exportText())
                    root.tell(qsTr("Copied %n event(s).", "", root.history.count))
                } else if (root.log) {
                    clipboard.copyText(root.log.toText())
                    root.tell(qsTr("Copied %n line(s).", "", root.log.count))
                }
            }
        }
        ToolButton {
            objectName: "panelExportButton"
            visible: panelTabs.currentIndex === 0
            icon.source: "qrc:/icons/save_black_24dp.svg"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Export the events to a file")
            onClicked: exportDialog.open()
        }
        ToolButton {
            objectName: "panelClearButton"
            icon.source: "qrc:/icons/baseline-delete-24px.svg"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: panelTabs.currentIndex === 0 ? qsTr("Clear the events")
                                                       : qsTr("Clear the communication log")
            onClicked: {
                if (panelTabs.currentIndex === 0) {
                    root.history.clear()
                } else if (root.log) {
                    root.log.clear()
                }
            }
        }
        ToolButton {
            objectName: "panelCloseButton"
            icon.source: "qrc:/icons/close_black_24dp.svg"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Close")
            onClicked: root.visible = false
        }
    }

    StackLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        currentIndex: panelTabs.currentIndex

        EventList {
            id: eventList
            objectName: "eventList"
            model: root.history
        }
        CommunicationLogView {
            id: logList
            objectName: "communicationLogList"
            model: root.log
        }
    }

    FileDialog {
        id: exportDialog
        title: qsTr("Export the events")
        folder: shortcuts.home
        selectExisting: false
        selectMultiple: false
        nameFilters: [qsTr("Tab-separated text (*.tsv *.txt)")]
        onAccepted: {
            var error = root.history.saveToFile(fileUrl)
            root.tell(error !== "" ? error : qsTr("Saved %n event(s).", "", root.history.count))
        }
    }
}
