import QtQuick 2.15
import QtQuick.Controls 2.15

// The identification page: what the selected sensor is, from its row and its IODD, and the
// identification menu of the connected sensor below.
Item {
    id: root

    property alias ioLink: menu.ioLink
    readonly property var item: devicesModel.selectedItem ? devicesModel.selectedItem : null
    readonly property var ioddEntry: item && item.ioddEntry ? item.ioddEntry : null
    // A row that the device filter hides (a sensor unplugged, its port left) is not shown here
    // either: the list shows no selection then.
    property bool selected: false

    function takeSelection() {
        selected = devicesModel.currentIndex >= 0 && devicesModel.selectedItem !== null
                && devicesFilterModel.getFilteredRow(devicesModel.currentIndex) >= 0
    }
    Component.onCompleted: takeSelection()
    Connections {
        target: devicesModel
        function onCurrentIndexChanged() {
            root.takeSelection()
        }
    }
    Connections {
        target: devicesFilterModel
        function onModelReset() {
            root.takeSelection()
        }
        function onRowsInserted() {
            root.takeSelection()
        }
        function onRowsRemoved() {
            root.takeSelection()
        }
        function onDataChanged() {
            root.takeSelection()
        }
    }

    function known(text) {
        return text !== undefined && text !== null && text !== "" ? text : qsTr("Unknown")
    }

    Item {
        id: header
        objectName: "identificationHeader"
        visible: root.selected
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.leftMargin: 8 + 24
        anchors.rightMargin: 8
        height: root.selected ? Math.max(columns.height, picture.height) : 0

        Row {
            id: columns
            spacing: 32
            Column {
                spacing: 16
                NamedLabel {
                    objectName: "idProductName"
                    title: qsTr("Product Name")
                    value: root.known(root.item ? root.item.productName : "")
                }
                NamedLabel {
                    objectName: "idVendorName"
                    title: qsTr("Vendor Name")
                    value: root.known(root.item ? root.item.vendorName : "")
                }
                NamedLabel {
                    objectName: "idProductId"
                    title: qsTr("Product ID")
                    value: root.known(root.item ? root.item.productId : "")
                }
                NamedLabel {
                    objectName: "idIoddVersion"
                    title: qsTr("IODD Version")
                    value: root.known(root.ioddEntry ? root.ioddEntry.ioddVersion + ", "
                                                       + root.ioddEntry.ioddReleaseDate : "")
                }
            }
            Column {
                spacing: 16
                NamedLabel {
                    objectName: "idDeviceId"
                    title: qsTr("Device ID")
                    value: root.known(root.ioddEntry ? root.ioddEntry.deviceId : "")
                }
                NamedLabel {
                    objectName: "idVendorId"
                    title: qsTr("Vendor ID")
                    value: root.known(root.ioddEntry ? root.ioddEntry.vendorId : "")
                }
                NamedLabel {
                    objectName: "idSerialNumber"
                    title: qsTr("Serial Number")
                    value: root.known(root.item ? root.item.serialNumber : "")
                }
                NamedLabel {
                    objectName: "idMultipleIodds"
                    visible: root.item ? root.item.multipleIODD === true : false
                    title: qsTr("Multiple IODDs found")
                    value: qsTr("Using latest version")
                }
            }
        }
        Image {
            id: picture
            objectName: "idPicture"
            anchors.right: parent.right
            width: 160
            height: 160
            // Drawn at the size shown: the generic symbol of a row without IODD is a small
            // vector icon that would otherwise be scaled up blurred.
            sourceSize.width: 320
            sourceSize.height: 320
            fillMode: Image.PreserveAspectFit
            source: root.item && root.item.deviceSymbol ? root.item.deviceSymbol : ""
            asynchronous: true
        }
    }

    TopLevelMenu {
        id: menu
        objectName: "identificationMenu"
        visible: root.selected
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        menuId: "M_Identification"
    }

    Label {
        objectName: "noDeviceSelected"
        visible: !root.selected
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("No device selected.\nPlease select a device from the list on the left.")
    }
}
