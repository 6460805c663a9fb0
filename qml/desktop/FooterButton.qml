import QtQuick 2.15
import QtQuick.Controls 2.15

// A small flat button of the status footer, an icon beside its text.
ToolButton {
    implicitHeight: 30
    topInset: 0
    bottomInset: 0
    padding: 4
    leftPadding: 8
    rightPadding: 8
    icon.width: 18
    icon.height: 18
    font.pixelSize: 12
    font.capitalization: Font.MixedCase
    focusPolicy: Qt.TabFocus
}
