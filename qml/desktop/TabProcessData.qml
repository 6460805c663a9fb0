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
                onClicked: saveDialog.open()
            }
            ToolBarButton {
                objectName: "clearButton"
                icon.source: "qrc:/icons/baseline-delete-24px.svg"
                tip: qsTr("Clear data in charts.")
                onClicked: root.processData.clear()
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
                            visible: modelData ? !modelData.isOutput : false
                            height: visible ? (isBoolean ? 200 : 350) : 0
                            info: modelData
                            ioLink: root.ioLink
                            textRevision: root.textRevision
                            tab: root
                        }
                    }
                }
            }
        }
    }

    FileDialog {
        id: saveDialog
        title: qsTr("Please choose a file")
        folder: shortcuts.home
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
