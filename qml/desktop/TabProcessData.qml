import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Dialogs 1.3
import "../common"

// The process data page: recording controls and one chart per input value.
Item {
    id: root

    // The connected sensor's process data handler and device model; null without them.
    property var processData: null
    property var ioLink: null
    // Names the files of recordings that the settings' folder takes.
    property string sensorName: ""
    readonly property bool recording: processData ? processData.recording : false
    readonly property var uiLocale: Qt.locale(settings.language)

    function startRecording() {
        if (settings.recordingFolder !== "") {
            processData.startRecording(processData.recordingFileIn(settings.recordingFolder,
                                                                   sensorName))
        } else {
            openInHome(recordDialog)
        }
    }
    // Qt's dialog behind a file dialog exists only from open() on: a folder set before, as a
    // binding would, is not taken, and it opened in the working directory.
    function openInHome(dialog) {
        dialog.open()
        dialog.folder = dialog.shortcuts.home
    }
    // "00:12:05, 36,250 rows, 2.1 MB": how long, how many rows, how large.
    function recordingProgress() {
        var seconds = Math.floor(processData.recordingMs / 1000)
        var pad = function (n) {
            return (n < 10 ? "0" : "") + n
        }
        var time = pad(Math.floor(seconds / 3600)) + ":" + pad(Math.floor(seconds / 60) % 60) + ":"
                + pad(seconds % 60)
        var bytes = processData.recordedBytes
        var size = bytes >= 1048576 ? Number(bytes / 1048576).toLocaleString(uiLocale, "f", 1) + " MB"
                                    : Number(bytes / 1024).toLocaleString(uiLocale, "f", 1) + " kB"
        return qsTr("%1, %2 rows, %3").arg(time)
                .arg(Number(processData.recordedRows).toLocaleString(uiLocale, "f", 0)).arg(size)
    }

    // Shared by all charts of the tab.
    property date minAxis: new Date(0)
    property date maxAxis: new Date(30000)
    property bool visibleCursor: false
    property real selectedTimePos: -1
    property real maxLabelTextPixelSize: -1

    onIoLinkChanged: visibleCursor = false
    // Changes with the device model's language, so that the chart titles are looked up again.
    property int textRevision: 0

    Connections {
        target: root.ioLink
        function onCurrentLanguageChanged() {
            ++root.textRevision
        }
    }

    // The sensor's process data output configuration, when its IODD has index 202.
    Loader {
        id: outputSelection
        objectName: "outputConfiguration"
        anchors.left: parent.left
        anchors.right: parent.right
        readonly property var entry: root.ioLink ? root.ioLink.getMenuEntry(202) : null
        height: item ? item.height : 0
        // Made anew for every entry, with the entry given at creation, so that no binding of
        // the component sees an entry that is already gone.
        onEntryChanged: {
            if (entry) {
                setSource("qrc:/qml/common/MenuEntryRecordSelection.qml", {
                              "entry": entry,
                              "ioLink": root.ioLink
                          })
            } else {
                source = ""
            }
        }
    }

    ToolBar {
        id: toolBar
        objectName: "processDataToolBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: outputSelection.bottom
        height: 48
        background: Rectangle {
            color: "#f4f4f4"
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            component ToolBarButton: ToolButton {
                property string tip
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: tip
            }
            ToolBarButton {
                objectName: "startPauseButton"
                readonly property bool running: root.processData ? root.processData.running : false
                icon.source: running ? "qrc:/icons/pause_black_24dp.svg"
                                     : "qrc:/icons/baseline-play_arrow-24px.svg"
                checkable: false
                tip: qsTr("Start / pause process data.")
                onClicked: running ? root.processData.pause() : root.processData.start()
            }
            ToolBarButton {
                objectName: "copyButton"
                icon.source: "qrc:/icons/content_copy_black_24dp.svg"
                tip: qsTr("Copy to clipboard (Excel format).")
                onClicked: {
                    root.processData.copyToClipboard()
                    notification.show(qsTr("Copied chart data to clipboard."))
                }
            }
            ToolBarButton {
                objectName: "saveButton"
                icon.source: "qrc:/icons/save_black_24dp.svg"
                tip: qsTr("Save as file.")
                onClicked: root.openInHome(saveDialog)
            }
            ToolBarButton {
                objectName: "clearButton"
                icon.source: "qrc:/icons/baseline-delete-24px.svg"
                tip: qsTr("Clear data in charts.")
                onClicked: root.processData.clear()
            }
            ToolBarButton {
                objectName: "recordButton"
                icon.source: root.recording ? "qrc:/icons/stop_24px.svg" : "qrc:/icons/record_24px.svg"
                icon.color: root.recording ? "#d20a11" : "black"
                tip: root.recording ? qsTr("Stop recording.") : qsTr("Record to a file.")
                onClicked: root.recording ? root.processData.stopRecording() : root.startRecording()
            }
            Label {
                id: recordingStatus
                objectName: "recordingStatus"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 8
                // The figures grow once a second, with the file.
                text: {
                    if (!root.processData || root.processData.recordingPath === "") {
                        return ""
                    }
                    var name = root.processData.recordingPath.replace(/^.*[\\/]/, "")
                    return (root.recording ? qsTr("Recording %1: %2") : qsTr("Recorded %1: %2"))
                            .arg(name).arg(root.recordingProgress())
                }
            }
        }
    }

    ScrollView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toolBar.bottom
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: availableWidth

        Column {
            objectName: "chartColumn"
            width: root.width
            Repeater {
                model: root.processData ? root.processData.processDataRefs : []
                Column {
                    id: refBlock
                    readonly property var ref: modelData
                    width: root.width
                    visible: ref ? ref.conditionApplies : false
                    Repeater {
                        model: refBlock.ref ? refBlock.ref.recordItemInfos : []
                        ProcessDataChart {
                            objectName: "processDataChart"
                            width: root.width - 16
                            x: 8
                            // Numbers and Booleans have a line to draw; texts show as values.
                            visible: modelData ? !modelData.isOutput && (modelData.kind === "number"
                                                                         || modelData.kind === "boolean")
                                               : false
                            height: visible ? (isBoolean ? 200 : 350) : 0
                            info: modelData
                            processData: root.processData
                            textRevision: root.textRevision
                            tab: root
                        }
                    }
                }
            }
        }
    }

    FileDialog {
        id: recordDialog
        objectName: "recordDialog"
        title: qsTr("Record to a file")
        selectExisting: false
        selectMultiple: false
        nameFilters: ["CSV files (*.csv)"]
        onAccepted: {
            console.log("Recording to: " + fileUrl)
            root.processData.startRecording(fileUrl)
        }
    }

    Connections {
        target: root.processData
        function onRecordingFailed(reason) {
            notification.show(reason)
        }
    }

    FileDialog {
        id: saveDialog
        title: qsTr("Please choose a file")
        selectExisting: false
        selectMultiple: false
        nameFilters: ["CSV files (*.csv)"]
        onAccepted: {
            console.log("You chose: " + fileUrl)
            root.processData.saveToFile(fileUrl)
        }
    }

    Pane {
        id: notification
        objectName: "clipboardNotification"
        anchors.centerIn: parent
        Material.elevation: 2
        padding: 16
        opacity: 0
        visible: opacity > 0
        function show(text) {
            notificationText.text = text
            fading.restart()
        }
        Label {
            id: notificationText
        }
        SequentialAnimation {
            id: fading
            PropertyAction {
                target: notification
                property: "opacity"
                value: 1
            }
            PauseAnimation {
                duration: 1500
            }
            NumberAnimation {
                target: notification
                property: "opacity"
                to: 0
                duration: 480
            }
        }
    }
}
