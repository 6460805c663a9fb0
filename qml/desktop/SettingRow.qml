import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// One row of the settings dialog: a title above a grey subtitle on the left, the row's control
// on the right and a light grey line at the bottom.
Item {
    id: row

    property alias title: titleLabel.text
    property alias subtitle: subtitleLabel.text
    property alias titleObjectName: titleLabel.objectName
    property alias subtitleObjectName: subtitleLabel.objectName
    default property alias control: controlSlot.data

    Layout.fillWidth: true
    Layout.preferredHeight: 64
    implicitHeight: 64

    Column {
        anchors.left: parent.left
        anchors.right: controlSlot.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Label {
            id: titleLabel
            width: parent.width
            elide: Text.ElideRight
        }
        Label {
            id: subtitleLabel
            width: parent.width
            color: "grey"
            font.pixelSize: 12
            elide: Text.ElideMiddle
        }
    }
    Item {
        id: controlSlot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#e0e0e0"
    }
}
