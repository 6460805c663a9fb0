import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// A section title in capitals with a light grey rule under it.
ColumnLayout {
    property alias text: title.text

    Layout.fillWidth: true
    spacing: 8

    Label {
        id: title
        font.capitalization: Font.AllUppercase
        font.bold: true
    }
    Rectangle {
        Layout.fillWidth: true
        height: 1
        color: "#e0e0e0"
    }
}
