import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Layouts 1.15

// What the last import did with each package: its IODDs and where they went, what was
// skipped and why, or why the package was refused.
Popup {
    id: report

    readonly property var packageImport: ioddModel.packageImport
    readonly property color warningColour: "#c62828"

    function statusText(status) {
        switch (status) {
        case "imported":
            return qsTr("Imported")
        case "already there":
            return qsTr("Already there")
        case "not imported":
            return qsTr("Not imported")
        case "refused":
            return qsTr("Refused")
        case "holds packages":
            return qsTr("Holds packages")
        }
        return status
    }

    function isFailure(status) {
        return status === "refused" || status === "not imported"
    }

    // The package's file name, and for a zip inside a zip the names inside.
    function packageName(path) {
        var slash = path.lastIndexOf(".zip/")
        var outer = slash < 0 ? path : path.substring(0, slash + 4)
        var name = outer.substring(outer.lastIndexOf("/") + 1)
        return slash < 0 ? name : name + " / " + path.substring(slash + 5)
    }

    modal: false
    padding: 16
    closePolicy: Popup.CloseOnEscape
    Material.elevation: 8

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "importReportTitle"
                text: report.packageImport.busy ? qsTr("Importing IODD packages…")
                                                : qsTr("IODD package import")
                font.bold: true
                font.pointSize: 11
            }
            BusyIndicator {
                objectName: "importBusy"
                running: report.packageImport.busy
                visible: running
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
            }
            Item {
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "importReportClose"
                icon.source: "qrc:/icons/close_black_24dp.svg"
                onClicked: report.close()
            }
        }

        ListView {
            id: packages
            objectName: "importReportList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 12
            model: report.packageImport.reports
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }

            delegate: Column {
                objectName: "importReportPackage"
                width: packages.width - 16
                spacing: 4

                Label {
                    objectName: "importReportPackageTitle"
                    width: parent.width
                    text: report.packageName(modelData.package) + ": "
                          + report.statusText(modelData.status)
                    font.bold: true
                    color: report.isFailure(modelData.status) ? report.warningColour
                                                              : Material.foreground
                    elide: Text.ElideMiddle
                }
                Label {
                    width: parent.width
                    visible: modelData.reason !== ""
                    text: modelData.reason
                    color: report.warningColour
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: modelData.iodds
                    delegate: Label {
                        objectName: "importReportIodd"
                        width: packages.width - 16
                        leftPadding: 16
                        wrapMode: Text.Wrap
                        color: modelData.status === "not imported" ? report.warningColour
                                                                    : Material.foreground
                        text: modelData.file + ": " + report.statusText(modelData.status)
                              + (modelData.status === "imported"
                                 ? "\n" + qsTr("Files: %1").arg(modelData.files.join(", "))
                                 : "")
                              + (modelData.reason !== "" ? " (" + modelData.reason + ")" : "")
                              + (modelData.missingPictures.length > 0
                                 ? "\n" + qsTr("Pictures it names that the package lacks: %1")
                                   .arg(modelData.missingPictures.join(", "))
                                 : "")
                    }
                }
                Repeater {
                    model: modelData.skipped
                    delegate: Label {
                        width: packages.width - 16
                        leftPadding: 16
                        wrapMode: Text.Wrap
                        opacity: 0.7
                        text: qsTr("Skipped %1: %2").arg(modelData.entry).arg(modelData.reason)
                    }
                }
            }
        }
    }
}
