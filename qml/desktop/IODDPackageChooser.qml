import QtQuick 2.15
import QtQuick.Dialogs 1.3

// The chooser of IODD packages to import, several at once. Like the folder chooser it makes a
// new Qt dialog at every opening, so that it shows the UI's language.
Item {
    id: chooser

    // The dialog while it is open, else null.
    property var dialog: null

    function open() {
        if (dialog) {
            return
        }
        dialog = dialogComponent.createObject(chooser)
        dialog.open()
        dialog.folder = dialog.shortcuts.home
    }

    function finish() {
        dialog.destroy()
        dialog = null
    }

    Component {
        id: dialogComponent

        FileDialog {
            title: qsTr("Import IODD package")
            selectMultiple: true
            selectExisting: true
            nameFilters: [qsTr("IODD packages (*.zip)"), qsTr("All files (*)")]
            onAccepted: {
                var files = []
                for (var i = 0; i < fileUrls.length; ++i) {
                    files.push(fileUrls[i])
                }
                ioddModel.packageImport.importPackages(files)
                chooser.finish()
            }
            onRejected: chooser.finish()
        }
    }
}
