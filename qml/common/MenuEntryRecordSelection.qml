import QtQuick 2.15
import QtQuick.Controls 2.15

// A choice among the texts of a parameter's values; choosing one writes it.
MenuEntryBase {
    id: root
    shownHeight: 80

    Column {
        x: 16
        width: parent.width - x
        spacing: 4
        EntryLabel {
            width: parent.width
            text: root.t(root.e.textId)
        }
        ComboBox {
            id: combo
            objectName: "selectionComboBox"
            width: 300
            enabled: root.e.valid
            model: root.e.textIds.map(function (textId) {
                return root.t(textId)
            })
            currentIndex: root.e.currentIndex
            delegate: ItemDelegate {
                width: combo.width
                text: modelData
                font.bold: index === combo.currentIndex
                highlighted: combo.highlightedIndex === index
            }
            onActivated: root.entry.setDataFromUserInput(index)
        }
    }
}
