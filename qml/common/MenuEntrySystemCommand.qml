import QtQuick 2.15
import QtQuick.Controls 2.15

// A command button; all command buttons share the width of the longest name.
MenuEntryBase {
    id: root
    // Room for a name that wraps onto a second line.
    shownHeight: Math.max(60, button.height + 12)

    Button {
        id: button
        objectName: "commandButton"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: root.e.maxNameLength * font.pixelSize * 0.6
        // The black face covers the whole button, so that a wrapped name stays on it.
        topInset: 0
        bottomInset: 0
        height: Math.max(40, contentItem.implicitHeight + topPadding + bottomPadding)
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
