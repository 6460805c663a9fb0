import QtQuick 2.15
import QtQuick.Controls 2.15

// A small title above its value.
Column {
    property alias title: titleLabel.text
    property alias value: valueLabel.text
    property alias valueColor: valueLabel.color

    spacing: 8

    Label {
        id: titleLabel
        font.pointSize: 9
    }
    Label {
        id: valueLabel
        font.pointSize: 12
    }
}
