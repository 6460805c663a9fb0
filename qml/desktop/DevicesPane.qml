import QtQuick 2.15
import QtQuick.Controls 2.15

// The devices pane of the main window. The device list views fill it.
Pane {
    padding: 0
}
