import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Layouts 1.15
import "fileurl.js" as FileUrl

// The details of one IODD of the catalogue. The values are copied from the entry, which a
// rescan deletes, so the pane keeps showing them until another entry is set.
Item {
    id: pane

    // False until an entry is shown and again after clear(): every value then reads
    // "Undefined".
    property bool hasEntry: false
    property string productName
    property string vendorName
    property string ioddVersion
    property string deviceId
    property string vendorId
    property string symbolPath
    property var files: []
    // The entry's stamp check: "intact", "line-ends-changed", "modified" or "none".
    property string stamp
    property string storedCrc
    property string computedCrc
    property string checker

    function stampText() {
        switch (stamp) {
        case "intact":
            return qsTr("Intact")
        case "line-ends-changed":
            return qsTr("Line ends changed, content intact")
        case "modified":
            return qsTr("Modified (stamp %1, file %2)").arg(storedCrc).arg(computedCrc)
        }
        return qsTr("No stamp")
    }

    function shown(value) {
        return hasEntry ? value : qsTr("Undefined")
    }

    function clear() {
        hasEntry = false
        symbolPath = ""
        files = []
    }

    function setIODD(entry) {
        if (!entry) {
            return
        }
        productName = entry.productName
        vendorName = entry.vendorName
        ioddVersion = entry.ioddVersion + ", " + entry.ioddReleaseDate
        symbolPath = entry.deviceSymbolPath
        vendorId = entry.vendorId
        deviceId = entry.deviceId
        files = entry.contentFiles
        var check = entry.stamp
        stamp = check.state
        storedCrc = check.hasStoredCrc ? check.storedCrc : "?"
        computedCrc = check.hasComputedCrc ? check.computedCrc : "?"
        checker = check.checkerName === "" ? "" : check.checkerName
                  + (check.checkerVersion === "" ? "" : " (" + check.checkerVersion + ")")
        hasEntry = true
    }

    ColumnLayout {
        objectName: "ioddDetails"
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 16
        visible: ioddModel.count > 0

        SectionHeader {
            text: qsTr("Device Details")
        }

        RowLayout {
            // In a small window the picture gives way, not the texts.
            Layout.fillWidth: true
            spacing: 32

            Column {
                spacing: 32
                Layout.alignment: Qt.AlignTop

                NamedLabel {
                    objectName: "detailsProductName"
                    title: qsTr("Product Name")
                    value: pane.shown(pane.productName)
                }
                NamedLabel {
                    objectName: "detailsVendorName"
                    title: qsTr("Vendor Name")
                    value: pane.shown(pane.vendorName)
                }
                NamedLabel {
                    objectName: "detailsIoddVersion"
                    title: qsTr("IODD Version")
                    value: pane.shown(pane.ioddVersion)
                }
            }
            Column {
                spacing: 32
                Layout.alignment: Qt.AlignTop

                NamedLabel {
                    objectName: "detailsDeviceId"
                    title: qsTr("Device ID")
                    value: pane.shown(pane.deviceId)
                }
                NamedLabel {
                    objectName: "detailsVendorId"
                    title: qsTr("Vendor ID")
                    value: pane.shown(pane.vendorId)
                }
                // Whether the file is the one its maker's checker stamped.
                NamedLabel {
                    objectName: "detailsStamp"
                    title: qsTr("IODD Stamp")
                    value: pane.shown(pane.stampText())
                    valueColor: pane.hasEntry && pane.stamp === "modified" ? "#c62828"
                                                                           : Material.foreground
                }
                NamedLabel {
                    objectName: "detailsStampChecker"
                    title: qsTr("Stamped by")
                    value: pane.shown(pane.checker === "" ? qsTr("No checker named") : pane.checker)
                }
            }
            Image {
                objectName: "detailsPicture"
                Layout.fillWidth: true
                Layout.maximumWidth: 160
                Layout.preferredWidth: 160
                Layout.minimumWidth: 48
                Layout.preferredHeight: 160
                Layout.alignment: Qt.AlignTop
                sourceSize.width: 320
                sourceSize.height: 320
                fillMode: Image.PreserveAspectFit
                source: FileUrl.fromPath(pane.symbolPath)
            }
        }

        SectionHeader {
            text: qsTr("IODD Content")
        }

        ListView {
            objectName: "detailsFiles"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 16
            model: pane.files
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }
            delegate: Label {
                text: modelData
            }
        }
    }

    Column {
        objectName: "noIoddsHint"
        anchors.centerIn: parent
        width: 400
        spacing: 16
        visible: ioddModel.count === 0

        Label {
            objectName: "noIoddsTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No IODDs found in current search path")
            font.bold: true
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "noIoddsText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Please install the Norvane IODD package and select the folder containing the IODDs. Without IODDs you will not be able to connect to any IOLink devices.")
            wrapMode: Text.WordWrap
        }
    }
}
