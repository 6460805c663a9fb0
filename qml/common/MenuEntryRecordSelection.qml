import QtQuick 2.15
import QtQuick.Controls 2.15

// A choice among the texts of a parameter's values; choosing one writes it.
MenuEntryBase {
    id: root
    takesValue: true
    shownHeight: 80

    Column {
        x: 16
        width: parent.width - x
        spacing: 4
        EntryLabel {
            width: parent.width
            text: root.t(root.e.textId)
            description: root.descriptionText
            marked: root.differs
            markTip: qsTr("Differs from the default")
        }
        ComboBox {
            id: combo
            objectName: "selectionComboBox"
            width: 300
            enabled: root.usable
            model: root.e.textIds.map(function (textId) {
                return root.t(textId)
            })
            currentIndex: root.e.currentIndex
            // A long text is cut with an ellipsis and told in full by the tooltip; the list
            // opens as wide as its longest text needs.
            contentItem: Label {
                leftPadding: 12
                rightPadding: combo.indicator.width + 4
                text: combo.displayText
                font: combo.font
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            hoverEnabled: true
            ToolTip.visible: hovered && contentItem.truncated
            ToolTip.delay: 500
            ToolTip.text: displayText
            popup.width: Math.max(width, Math.min(popupWidth, 600))
            property real popupWidth: 0
            TextMetrics {
                id: metrics
                font: combo.font
            }
            onModelChanged: {
                var widest = 0
                for (var i = 0; i < model.length; ++i) {
                    metrics.text = model[i]
                    widest = Math.max(widest, metrics.advanceWidth)
                }
                popupWidth = widest + 48
            }
            delegate: ItemDelegate {
                width: combo.popup.width
                text: modelData
                font.bold: index === combo.currentIndex
                highlighted: combo.highlightedIndex === index
            }
            onActivated: root.entry.setDataFromUserInput(index)
        }
    }
}
