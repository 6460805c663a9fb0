import QtQuick 2.15
import QtQuick.Dialogs 1.3

// The file chooser of the parameter sets: where to save one, or which to restore or compare
// with. A new Qt dialog at every opening, so that it shows the UI's language.
Item {
    id: chooser

    // "save", "restore" or "compare".
    property string purpose: ""
    property var device: null
    property var dialog: null

    signal chosen(string purpose, url file)

    function open(what, forDevice) {
        if (dialog) {
            return
        }
        purpose = what
        device = forDevice
        dialog = dialogComponent.createObject(chooser)
        dialog.open()
    }

    function finish() {
        dialog.destroy()
        dialog = null
    }

    Component {
        id: dialogComponent

        FileDialog {
            title: chooser.purpose === "save" ? qsTr("Save parameters")
                                              : chooser.purpose === "restore"
                                                ? qsTr("Restore parameters")
                                                : qsTr("Compare with file")
            selectExisting: chooser.purpose !== "save"
            selectMultiple: false
            folder: shortcuts.home
            nameFilters: [qsTr("Parameter sets (*.json)"), qsTr("All files (*)")]
            onAccepted: {
                chooser.chosen(chooser.purpose, fileUrl)
                chooser.finish()
            }
            onRejected: chooser.finish()
        }
    }
}
