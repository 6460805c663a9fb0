import QtQuick 2.15
import QtQuick.Controls 2.15

// A text parameter: typed text is written with Return or OK when it fits the length limit.
MenuEntryBase {
    id: root
    takesValue: true
    shownHeight: 80

    function accept() {
        var text = field.text
        if (text.length <= root.e.maxLength) {
            root.entry.setDataFromUserInput(text)
            return true
        }
        tooLong.text = qsTr("Maximum length is ") + root.e.maxLength
        tooLong.open()
        field.forceActiveFocus()
        field.select(root.e.maxLength, text.length)
        return false
    }

    Column {
        x: 16
        width: parent.width - x
        spacing: 4
        EntryLabel {
            width: parent.width
            text: root.t(root.e.textId)
            description: root.descriptionText
            marked: root.differs
            markTip: root.defaultTip
        }
        Row {
            spacing: 4
            TextField {
                id: field
                objectName: "textEditField"
                width: 300
                text: root.e.text
                placeholderText: qsTr("Your text goes here")
                selectByMouse: true
                onAccepted: {
                    if (root.accept()) {
                        okButton.forceActiveFocus()
                    }
                }
                ToolTip {
                    id: tooLong
                    objectName: "textEditTooLong"
                    timeout: 5000
                }
            }
            ToolButton {
                id: okButton
                objectName: "textEditOk"
                flat: true
                icon.source: "qrc:/icons/check_black_24dp.svg"
                onClicked: root.accept()
            }
            ToolButton {
                objectName: "textEditCancel"
                flat: true
                icon.source: "qrc:/icons/close_black_24dp.svg"
                onClicked: field.text = Qt.binding(function () {
                    return root.e.text
                })
            }
        }
    }
}
