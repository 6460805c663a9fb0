import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Layouts 1.15
import "fileurl.js" as FileUrl

// The IODDs of the search folder: the list, the details of the current one, rescan and the
// choice of another folder.
Dialog {
    id: dialog

    modal: true
    // A window smaller than the dialog still shows all of it.
    width: Math.min(1200, parent.width)
    height: Math.min(800, parent.height)
    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    padding: 0
    topPadding: 0

    // File, Import IODD package: the chooser, over this dialog, which shows the report.
    function openImportChooser() {
        open()
        packageChooser.open()
    }

    function importPackages(urls) {
        var zips = []
        for (var i = 0; i < urls.length; ++i) {
            if (urls[i].toString().toLowerCase().endsWith(".zip")) {
                zips.push(urls[i])
            }
        }
        if (zips.length > 0) {
            ioddModel.packageImport.importPackages(zips)
        }
        return zips.length
    }

    function showCurrentEntry() {
        if (ioddList.currentIndex >= 0 && ioddList.currentIndex < ioddList.count) {
            detailsPane.setIODD(ioddModel.getEntry(ioddList.currentIndex))
        }
    }

    header: Item {
        height: 48

        Label {
            objectName: "ioddDialogTitle"
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("IODD Management")
            font.bold: true
            font.pointSize: 12
        }
        ToolButton {
            objectName: "ioddDialogClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/icons/close_black_24dp.svg"
            onClicked: dialog.close()
        }
    }

    Pane {
        id: listPane
        objectName: "ioddListPane"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 400
        padding: 0
        Material.elevation: 1

        RowLayout {
            id: listHeader
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            height: 48

            Label {
                text: qsTr("IODDs available")
                font.capitalization: Font.AllUppercase
                font.bold: true
            }
            Item {
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "importPackageButton"
                icon.source: "qrc:/icons/package_import_24px.svg"
                onClicked: packageChooser.open()
            }
            ToolButton {
                objectName: "chooseFolderButton"
                icon.source: "qrc:/icons/folder_open_black_24dp.svg"
                onClicked: folderDialog.openInSearchFolder()
            }
            ToolButton {
                objectName: "refreshButton"
                icon.source: "qrc:/icons/baseline-refresh-24px.svg"
                onClicked: ioddModel.parseIODDs()
            }
        }

        ListView {
            id: ioddList
            objectName: "ioddList"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: listHeader.bottom
            anchors.bottom: parent.bottom
            clip: true
            model: ioddModel
            highlightMoveDuration: 120
            highlight: Rectangle {
                color: "#e8e8e8"
            }
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }
            onCurrentIndexChanged: dialog.showCurrentEntry()
            // A list that fills after being empty (a scan brings its rows one by one) may have no
            // current row, or one the details were cleared for; the highlight and the details
            // then show the current (first) row. Taken once the view has placed the new rows:
            // a row made current while they come in would be moved by their insertion.
            onCountChanged: Qt.callLater(takeFirstRowIfNone)

            function takeFirstRowIfNone() {
                if (count > 0 && currentIndex < 0) {
                    currentIndex = 0
                } else if (count > 0 && !detailsPane.hasEntry) {
                    dialog.showCurrentEntry()
                }
            }

            delegate: Item {
                width: ioddList.width
                height: 64

                Image {
                    id: icon
                    objectName: "ioddRowIcon"
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    sourceSize.width: 96
                    sourceSize.height: 96
                    fillMode: Image.PreserveAspectFit
                    source: FileUrl.fromPath(deviceIconPath)
                    asynchronous: true
                }
                // Vendor packages do not always carry the icon they name: a faint generic one
                // instead of an empty gap.
                Image {
                    objectName: "ioddRowNoIcon"
                    anchors.centerIn: icon
                    width: 32
                    height: 32
                    sourceSize.width: 64
                    sourceSize.height: 64
                    visible: icon.status === Image.Error || icon.status === Image.Null
                    source: "qrc:/icons/description_black_24dp.svg"
                    opacity: 0.25
                }
                Label {
                    anchors.left: icon.right
                    anchors.leftMargin: 16
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: productName
                    elide: Text.ElideRight
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: "#e0e0e0"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: ioddList.currentIndex = index
                }
            }
        }
    }

    IODDDetailsPane {
        id: detailsPane
        objectName: "ioddDetailsPane"
        anchors.left: listPane.right
        anchors.leftMargin: 32
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    footer: Label {
        objectName: "ioddDialogFooter"
        height: 40
        leftPadding: 24
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideMiddle
        // The IODDs of the user's folder; those that only this run brings (the demo's) apart.
        readonly property int extraCount: ioddModel.count - ioddModel.searchPathCount
        text: [qsTr("Found"), ioddModel.searchPathCount, qsTr("IODDs in"),
               ioddModel.ioddSearchPath].join(" ")
              + (extraCount > 0 ? qsTr(", and %1 for this run only in %2").arg(extraCount)
                                  .arg(ioddModel.extraFolders.join(", ")) : "")
    }

    IODDFolderDialog {
        id: folderDialog
        objectName: "ioddFolderDialog"
    }

    IODDPackageChooser {
        id: packageChooser
        objectName: "ioddPackageChooser"
    }

    // Zip files dropped anywhere on the dialog are imported.
    DropArea {
        id: dropArea
        objectName: "ioddDropArea"
        anchors.fill: parent
        onEntered: drag.accepted = drag.hasUrls
        onDropped: {
            if (drop.hasUrls && dialog.importPackages(drop.urls) > 0) {
                drop.acceptProposedAction()
            }
        }

        Rectangle {
            anchors.fill: parent
            visible: dropArea.containsDrag
            color: "#20d20a11"
            border.color: "#d20a11"
            border.width: 2

            Label {
                anchors.centerIn: parent
                text: qsTr("Drop IODD packages (zip files) to import them")
                font.bold: true
                font.pointSize: 12
            }
        }
    }

    IODDImportReport {
        id: importReport
        objectName: "ioddImportReport"
        x: listPane.width + 32
        y: 16
        width: parent.width - x - 24
        height: parent.height - 32
    }

    Connections {
        target: ioddModel.packageImport
        function onBusyChanged() {
            if (ioddModel.packageImport.busy) {
                importReport.open()
            }
        }
    }

    // Another folder's IODDs: what the pane showed belongs to the old folder.
    Connections {
        target: ioddModel
        function onIoddSearchPathChanged() {
            detailsPane.clear()
            dialog.showCurrentEntry()
        }
    }
}
