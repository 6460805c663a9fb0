import QtQuick 2.15
import QtQuick.Controls 2.15

// The translated name of a menu entry above its control.
Label {
    color: "#4f4f4f"
    elide: Text.ElideRight
}
