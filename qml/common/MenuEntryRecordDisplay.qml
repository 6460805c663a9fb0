import QtQuick 2.15
import QtQuick.Controls 2.15

// A read-only value that names a text of the IODD.
MenuEntryBase {
    id: root
    shownHeight: 48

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
        Label {
            objectName: "recordDisplayValue"
            width: parent.width
            elide: Text.ElideRight
            text: {
                var value = root.e.value
                return value === undefined || value === null || String(value) === ""
                        ? "?" : root.t(String(value))
            }
        }
    }
}
