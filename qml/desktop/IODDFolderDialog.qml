import QtQuick 2.15
import QtQuick.Dialogs 1.3
import "fileurl.js" as FileUrl

// The chooser of the IODD search folder. It opens in the current search folder, in the UI's
// language, and stores the folder the user picked (the highlighted or typed one), not merely
// the one being browsed. Every opening makes a new Qt dialog: one kept from an earlier opening
// would show that opening's selection and language.
Item {
    id: chooser

    // The dialog while it is open, else null.
    property var dialog: null

    // The folder to start in: the search folder (or, while it does not exist, its nearest
    // existing parent), else the documents folder. Qt's dialog would open a missing folder in
    // the working directory.
    function startFolder(shortcuts) {
        var folder = ioddModel.getExistingSearchFolder()
        return folder ? FileUrl.fromPath(folder) : shortcuts.documents
    }

    function openInSearchFolder() {
        if (dialog) {
            return
        }
        dialog = dialogComponent.createObject(chooser)
        dialog.open()
        // Qt's dialog behind it exists only from open() on; a folder set before is not taken.
        dialog.folder = startFolder(dialog.shortcuts)
    }

    function finish() {
        dialog.destroy()
        dialog = null
    }

    Component {
        id: dialogComponent

        FileDialog {
            title: qsTr("IODD Directory")
            selectFolder: true
            selectExisting: true
            onAccepted: {
                ioddModel.ioddSearchPath = FileUrl.toPath(fileUrl)
                chooser.finish()
            }
            onRejected: chooser.finish()
        }
    }
}
