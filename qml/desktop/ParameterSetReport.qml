import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Layouts 1.15

// What a backup, restore or comparison of parameters does and did: its progress, the question
// of a restore of another revision, and per parameter what was written, refused or unchanged,
// or which values differ.
Dialog {
    id: root

    readonly property var report: parameterSets.report
    readonly property bool busy: parameterSets.busy
    readonly property color warningColour: "#c62828"
    // The statuses that are no failure and need no line of their own in a restore.
    readonly property var quietStatuses: ["not in file"]

    function titleText() {
        switch (report.operation) {
        case "backup":
            return qsTr("Save parameters")
        case "restore":
            return qsTr("Restore parameters")
        case "compare":
            return qsTr("Compare parameters")
        }
        return qsTr("Parameters")
    }

    function statusText(status) {
        switch (status) {
        case "written":
            return qsTr("Written")
        case "unchanged":
            return qsTr("Unchanged")
        case "would write":
            return qsTr("Would be written")
        case "refused":
            return qsTr("Refused")
        case "not written":
            return qsTr("Not written")
        case "differs after writing":
            return qsTr("Differs after writing")
        case "not in IODD":
            return qsTr("Not in the IODD")
        case "invalid":
            return qsTr("Does not fit the IODD")
        case "unreadable":
            return qsTr("Not readable")
        case "read-only":
            return qsTr("Read-only, not written")
        case "not in file":
            return qsTr("Not in the file")
        case "differs":
            return qsTr("Differs")
        }
        return status
    }

    function isFailure(status) {
        return ["refused", "not written", "differs after writing", "not in IODD", "invalid",
                "differs", "unreadable"].indexOf(status) >= 0
    }

    function valuesText(line) {
        var parts = []
        if (report.operation === "compare") {
            parts.push(qsTr("Sensor: %1").arg(line.sensor))
            parts.push((report.against === "defaults" ? qsTr("Default: %1") : qsTr("File: %1"))
                       .arg(line.expected))
        } else if (line.expected) {
            parts.push(qsTr("File: %1").arg(line.expected))
            if (line.status === "unchanged") {
                return parts.join("")
            }
            if (line.sensor) {
                parts.push(qsTr("Before: %1").arg(line.sensor))
            }
            if (line.readBack) {
                parts.push(qsTr("Read back: %1").arg(line.readBack))
            }
        }
        return parts.join("   ")
    }

    // Failures first, then what was (or would be) written, then the rest, each in the order
    // of the report.
    function lines() {
        var all = report.parameters ? report.parameters : []
        var failures = []
        var changes = []
        var others = []
        for (var i = 0; i < all.length; ++i) {
            var status = all[i].status
            if (report.operation === "restore" && quietStatuses.indexOf(status) >= 0) {
                continue
            }
            if (isFailure(status)) {
                failures.push(all[i])
            } else if (status === "written" || status === "would write") {
                changes.push(all[i])
            } else {
                others.push(all[i])
            }
        }
        return failures.concat(changes, others)
    }

    modal: true
    closePolicy: root.busy ? Popup.NoAutoClose : Popup.CloseOnEscape
    width: Math.min(parent.width - 80, 900)
    height: Math.min(parent.height - 80, 640)
    parent: Overlay.overlay
    anchors.centerIn: parent
    padding: 0

    header: DialogHeader {
        text: root.busy ? root.titleText() + " …" : root.titleText()
        titleObjectName: "parameterReportTitle"
        closeObjectName: "parameterReportClose"
        onCloseClicked: {
            if (!root.busy) {
                root.close()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: 16
        spacing: 12

        ColumnLayout {
            objectName: "parameterReportProgress"
            Layout.fillWidth: true
            visible: root.busy
            Label {
                objectName: "parameterReportStep"
                text: parameterSets.stepText
            }
            ProgressBar {
                Layout.fillWidth: true
                from: 0
                to: Math.max(1, parameterSets.progressTotal)
                value: parameterSets.progressDone
            }
        }

        ColumnLayout {
            objectName: "parameterReportQuestion"
            Layout.fillWidth: true
            visible: parameterSets.question !== ""
            Label {
                objectName: "parameterReportQuestionText"
                Layout.fillWidth: true
                text: parameterSets.question
                wrapMode: Text.Wrap
                font.bold: true
            }
            RowLayout {
                Button {
                    objectName: "parameterReportGoOn"
                    text: qsTr("Restore all the same")
                    onClicked: parameterSets.answerQuestion(true)
                }
                Button {
                    objectName: "parameterReportStop"
                    text: qsTr("Cancel")
                    flat: true
                    onClicked: parameterSets.answerQuestion(false)
                }
            }
        }

        // Keeps progress and question at the top while the job runs.
        Item {
            Layout.fillHeight: true
            visible: root.busy
        }

        Label {
            objectName: "parameterReportMessage"
            Layout.fillWidth: true
            visible: !root.busy && text !== ""
            text: root.report.message ? root.report.message : ""
            wrapMode: Text.Wrap
            color: root.report.complete ? Material.foreground : root.warningColour
        }
        Label {
            objectName: "parameterReportKept"
            Layout.fillWidth: true
            visible: !root.busy && !!root.report.keptSet
            text: qsTr("The sensor's set from before is kept in %1").arg(root.report.keptSet)
            wrapMode: Text.WrapAnywhere
            opacity: 0.7
        }

        ListView {
            id: list
            objectName: "parameterReportList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.busy
            clip: true
            spacing: 6
            model: root.busy ? [] : root.lines()
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }
            delegate: Column {
                objectName: "parameterReportLine"
                width: list.width - 16
                spacing: 2
                Label {
                    width: parent.width
                    text: modelData.name + " (" + modelData.index
                          + (modelData.subindex > 0 ? "." + modelData.subindex : "") + "): "
                          + root.statusText(modelData.status)
                    font.bold: true
                    color: root.isFailure(modelData.status) ? root.warningColour
                                                            : Material.foreground
                    elide: Text.ElideRight
                }
                Label {
                    width: parent.width
                    leftPadding: 16
                    visible: text !== ""
                    text: root.valuesText(modelData)
                    elide: Text.ElideRight
                    opacity: 0.8
                }
                Label {
                    width: parent.width
                    leftPadding: 16
                    visible: !!modelData.reason
                    text: modelData.reason ? modelData.reason : ""
                    wrapMode: Text.Wrap
                    color: root.warningColour
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: !root.busy
            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "parameterReportClearMarks"
                visible: parameterSets.markedEntries > 0
                text: qsTr("Clear marks")
                flat: true
                onClicked: parameterSets.clearComparison()
            }
            Button {
                objectName: "parameterReportDone"
                text: qsTr("Close")
                onClicked: root.close()
            }
        }
    }
}
