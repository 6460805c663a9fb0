import QtQuick 2.15
import QtQuick.Controls 2.15

// A command button; all command buttons share the width of the longest name.
MenuEntryBase {
    id: root
    shownHeight: 60

    Button {
        id: button
        objectName: "commandButton"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.e.maxNameLength * font.pixelSize * 0.6
        height: 48
        font.bold: true
        contentItem: Label {
            text: root.t(root.e.nameId)
            font: button.font
            color: "white"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: button.pressed ? "#424242" : (button.hovered ? "#212121" : "black")
        }
        onClicked: root.entry.onButtonClicked()
    }

    Connections {
        target: root.ioLink
        function onCurrentLanguageChanged(language) {
            root.entry.onLanguageChanged(root.ioLink.translate(root.e.nameId).length, language)
        }
    }
}
