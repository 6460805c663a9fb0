import QtQuick 2.15
import QtQuick.Controls 2.15

// A tab of the main window's tab bar; a tab that is not shown takes no width.
TabButton {
    property bool shown: true

    visible: shown
    width: shown ? implicitWidth : 0
}
