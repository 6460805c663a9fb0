import QtQuick 2.15
import QtQuick.Controls 2.15

// The 48-pixel header of the settings and about dialogs: a bold title and a close button.
Item {
    id: header

    property alias text: title.text
    property alias titleObjectName: title.objectName
    property alias closeObjectName: closeButton.objectName

    signal closeClicked

    // Implicit, so that a dialog sized by its content counts the header: with a height alone
    // it counted none and cut its last row.
    implicitHeight: 48
    implicitWidth: 24 + title.implicitWidth + closeButton.implicitWidth

    Label {
        id: title
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: closeButton.left
        anchors.verticalCenter: parent.verticalCenter
        font.bold: true
        font.pixelSize: 16
        elide: Text.ElideRight
    }
    ToolButton {
        id: closeButton
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon.source: "qrc:/icons/close_black_24dp.svg"
        onClicked: header.closeClicked()
    }
}
