import QtQuick 2.15
import QtQuick.Controls 2.15

// A command button; all command buttons share the width of the longest name. A command that
// resets, restores or restarts the sensor is sent only once the user has confirmed it; the
// Button's description is its tooltip and the question's detail.
MenuEntryBase {
    id: root
    // Room for a name that wraps onto a second line.
    shownHeight: Math.max(60, button.height + 12)

    readonly property string nameText: t(e.nameId)
    // The Button's own description; the variable's says no more than "system command".
    readonly property string commandDescription: e.buttonDescriptionId ? t(e.buttonDescriptionId)
                                                                       : ""

    function press() {
        if (root.e.confirmationNeeded) {
            confirmation.open()
        } else {
            root.entry.onButtonClicked()
        }
    }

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
            text: root.nameText
            font: button.font
            color: "white"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: button.pressed ? "#424242" : (button.hovered ? "#212121" : "black")
            border.color: button.visualFocus ? "#ff0000" : "transparent"
            border.width: 2
        }
        onClicked: root.press()
    }
    EntryHints {
        anchors.left: button.right
        anchors.leftMargin: 6
        anchors.verticalCenter: button.verticalCenter
        description: root.commandDescription
        nameHovered: button.hovered
    }

    Dialog {
        id: confirmation
        objectName: "commandConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(480, parent.width - 32)
        modal: true
        title: qsTr("Send “%1”?").arg(root.nameText)
        onAccepted: root.entry.onButtonClicked()
        // Return cancels unless the user has moved to Send.
        onOpened: cancelButton.forceActiveFocus()

        Column {
            width: confirmation.availableWidth
            spacing: 12
            Label {
                objectName: "commandConfirmationText"
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("This command resets, restores or restarts the sensor. Settings may be lost and the sensor may stop measuring for a moment.")
            }
            Label {
                width: parent.width
                visible: root.commandDescription !== ""
                wrapMode: Text.Wrap
                color: "#616161"
                text: root.commandDescription
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "commandConfirmationSend"
                text: qsTr("&Send")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
            Button {
                id: cancelButton
                objectName: "commandConfirmationCancel"
                text: qsTr("&Cancel")
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }
    }

    Connections {
        target: root.ioLink
        function onCurrentLanguageChanged(language) {
            root.entry.onLanguageChanged(root.ioLink.translate(root.e.nameId).length, language)
        }
    }
}
