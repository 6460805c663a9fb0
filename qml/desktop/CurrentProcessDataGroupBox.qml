import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"

// The live values of the connected sensor at the bottom of the devices pane.
GroupBox {
    id: root

    // The connected sensor's process data handler and device model; null without them.
    property var processData: null
    property var ioLink: null

    function translate(id) {
        var text = ioLink ? ioLink.translate(id) : "(" + id + ")"
        console.debug("Translate: " + id + " -> " + text)
        return text
    }
    function translateUnit(unit) {
        var text = ioLink ? ioLink.translateUnit(unit) : "(" + unit + ")"
        console.debug("Translate: " + unit + " -> " + text)
        return text
    }

    property int textRevision: 0

    Connections {
        target: root.ioLink
        function onCurrentLanguageChanged() {
            ++root.textRevision
        }
    }

    // A sensor with many values would cover the device list: beyond this the values scroll.
    property real maximumHeight: Number.POSITIVE_INFINITY

    title: qsTr("Process data")
    visible: processData !== null
    contentHeight: values.implicitHeight
    // Its width comes from the pane; the values follow it.
    contentWidth: 0
    height: Math.min(implicitHeight, maximumHeight)

    ScrollView {
        id: scroller
        objectName: "currentProcessDataScroller"
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth

        ProcessDataValues {
            id: values
            objectName: "currentProcessDataValues"
            width: scroller.availableWidth
            processDataRefs: root.processData ? root.processData.processDataRefs : []
            textRevision: root.textRevision
            translate: root.translate
            translateUnit: root.translateUnit
        }
    }
}
