import QtQuick 2.15

// Puts a text on the system clipboard.
TextEdit {
    visible: false

    function copyText(value) {
        text = value
        selectAll()
        copy()
        text = ""
    }
}
