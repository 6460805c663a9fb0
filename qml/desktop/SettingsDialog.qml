import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Dialogs 1.3 as Dialogs
import QtQuick.Layouts 1.15
import "fileurl.js" as FileUrl

// The user's settings: language, device filter, verbose logging, the IODD folder, the
// telegram trace and the folder of recordings. Every change is stored at once, so there is no
// OK or Cancel; all but the trace take effect at once too (the adapter library learns where to
// trace at the start). A store that cannot be written is told below the rows.
Dialog {
    id: dialog

    readonly property int rowCount: 6

    modal: true
    width: 640
    height: rowCount * (64 + 16) + dialogHeader.height + 32
            + (storeError.visible ? storeError.implicitHeight + 16 : 0)
    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    padding: 0
    // The style gives dialogs a top padding of their own.
    topPadding: 0

    header: DialogHeader {
        id: dialogHeader
        text: qsTr("Settings")
        titleObjectName: "settingsDialogTitle"
        closeObjectName: "settingsDialogClose"
        onCloseClicked: dialog.close()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        SettingRow {
            title: qsTr("Language")
            subtitle: qsTr("Language")
            titleObjectName: "languageTitle"

            ComboBox {
                id: languageBox
                objectName: "languageBox"
                flat: true
                // Each language by its own name, as its speakers look for it.
                model: settings.languages.map(function (code) {
                    return {
                        "en": "English",
                        "de": "Deutsch",
                        "fr": "Français"
                    }[code] || code
                })
                // Follows the setting; only a choice of the user writes it.
                currentIndex: settings.languages.indexOf(settings.language)
                onActivated: settings.language = settings.languages[index]
            }
        }
        SettingRow {
            title: qsTr("Filter USB Devices")
            subtitle: settings.filterUsbDevices ? qsTr("Showing IOLink Devices only")
                                                : qsTr("Showing all USB devices")
            subtitleObjectName: "filterSubtitle"

            CheckBox {
                objectName: "filterBox"
                checked: settings.filterUsbDevices
                // A click toggles the box; the binding above stays and shows the setting.
                onClicked: settings.filterUsbDevices = !settings.filterUsbDevices
            }
        }
        SettingRow {
            title: qsTr("Verbose debug logging")
            subtitle: settings.debugEnabled ? qsTr("Debug enabled") : qsTr("Debug disabled")
            subtitleObjectName: "debugSubtitle"

            CheckBox {
                objectName: "debugBox"
                checked: settings.debugEnabled
                // A click toggles the box; the binding above stays and shows the setting.
                onClicked: settings.debugEnabled = !settings.debugEnabled
            }
        }
        SettingRow {
            title: qsTr("IODD Directory")
            subtitle: ioddModel.ioddSearchPath
            subtitleObjectName: "ioddDirectorySubtitle"

            ToolButton {
                objectName: "ioddDirectoryButton"
                icon.source: "qrc:/icons/folder_open_black_24dp.svg"
                onClicked: folderDialog.openInSearchFolder()
            }
        }
        SettingRow {
            title: qsTr("Trace adapter telegrams")
            subtitle: settings.telegramTraceActive
                      ? qsTr("Written to %1").arg(settings.telegramTraceFile)
                      : settings.traceTelegrams
                        ? qsTr("Written to %1 from the next start").arg(settings.telegramTraceFile)
                        : qsTr("Not traced")
            subtitleObjectName: "traceSubtitle"

            CheckBox {
                objectName: "traceBox"
                checked: settings.traceTelegrams
                // A click toggles the box; the binding above stays and shows the setting.
                onClicked: settings.traceTelegrams = !settings.traceTelegrams
            }
        }
        SettingRow {
            title: qsTr("Recordings")
            subtitle: settings.recordingFolder !== "" ? settings.recordingFolder
                                                      : qsTr("Ask for a file at every recording")
            subtitleObjectName: "recordingFolderSubtitle"

            Row {
                ToolButton {
                    objectName: "recordingFolderClear"
                    visible: settings.recordingFolder !== ""
                    icon.source: "qrc:/icons/close_black_24dp.svg"
                    onClicked: settings.recordingFolder = ""
                }
                ToolButton {
                    objectName: "recordingFolderButton"
                    icon.source: "qrc:/icons/folder_open_black_24dp.svg"
                    onClicked: {
                        recordingFolderDialog.open()
                        // Qt's dialog behind it exists only from open() on.
                        recordingFolderDialog.folder = settings.recordingFolder !== ""
                                ? FileUrl.fromPath(settings.recordingFolder)
                                : recordingFolderDialog.shortcuts.home
                    }
                }
            }
        }
        Label {
            id: storeError
            objectName: "settingsStoreError"
            Layout.fillWidth: true
            visible: text !== ""
            text: settings.storeError
            wrapMode: Text.Wrap
            color: Material.color(Material.Red)
        }
        Item {
            Layout.fillHeight: true
        }
    }

    Dialogs.FileDialog {
        id: recordingFolderDialog
        objectName: "recordingFolderDialog"
        title: qsTr("Recordings")
        selectFolder: true
        selectExisting: true
        onAccepted: settings.recordingFolder = FileUrl.toPath(fileUrl)
    }

    IODDFolderDialog {
        id: folderDialog
        objectName: "settingsFolderDialog"
    }
}
