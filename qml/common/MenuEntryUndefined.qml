import QtQuick 2.15
import QtQuick.Controls 2.15

// A reference the menus cannot show.
MenuEntryBase {
    id: root
    shownHeight: 50

    Label {
        objectName: "undefinedText"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        color: "red"
        text: qsTr("Undefined Entry, id:") + " " + root.e.id
    }
}
