import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Controls.Material.impl 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "weblinks.js" as WebLinks
import "../common/portname.js" as PortName

ApplicationWindow {
    id: window

    readonly property var device: devicesModel.currentDevice
    readonly property var iolink: device ? device.ioLink : null
    readonly property bool deviceConnected: device ? device.state === "connected" : false
    // The menus are shown once the parameters have been read.
    readonly property var connectedIoLink: deviceConnected ? iolink : null
    readonly property var connectedProcessData: deviceConnected ? device.processData : null
    readonly property bool parameterSetsUsable: deviceConnected && !parameterSets.busy
    // The process data the tab shows: the connected sensor's, or, after its connection was
    // lost, the window it kept until the user clears it or connects again.
    readonly property var processDataDevice: devicesModel.processDataDevice
    readonly property var shownProcessData: connectedProcessData ? connectedProcessData
                                            : (!device && processDataDevice
                                               && processDataDevice.keepsProcessData
                                               ? processDataDevice.processData : null)
    // The process data tab was open when the device went: it stays if its window does.
    property bool processDataTabWhenLost: false

    visible: true
    minimumWidth: 1024
    minimumHeight: 600
    title: qsTr("Parvella RAVavo Zured - Norvane GmbH")

    Material.theme: Material.Light
    Material.accent: "#ff0000"
    Material.primary: "#d20a11"
    Material.background: "white"

    FontLoader {
        id: regularFont
        source: "qrc:/fonts/OpenSans-Regular.ttf"
    }
    FontLoader {
        id: boldFont
        source: "qrc:/fonts/OpenSans-Bold.ttf"
    }
    font.family: regularFont.name

    onDeviceChanged: {
        if (!device) {
            processDataTabWhenLost = tabBar.currentIndex === 5
            tabBar.setCurrentIndex(0)
        }
    }
    onShownProcessDataChanged: {
        if (shownProcessData && !device && processDataTabWhenLost) {
            tabBar.setCurrentIndex(5)
        }
    }

    Component.onCompleted: {
        openAtComfortableSize()
        if (ioddModel.rowCount() === 0) {
            ioddDialog.open()
        }
    }

    // The first size only, set once and not bound, so that a language switch does not spring
    // the window back: room for the IODD dialog where the screen has it, never below the
    // minimum, centred on the screen's free area.
    function openAtComfortableSize() {
        var freeWidth = Math.min(Screen.width, Screen.desktopAvailableWidth)
        var freeHeight = Math.min(Screen.height, Screen.desktopAvailableHeight)
        width = Math.max(minimumWidth, Math.min(1440, Math.round(freeWidth * 0.9)))
        height = Math.max(minimumHeight, Math.min(900, Math.round(freeHeight * 0.9)))
        x = Screen.virtualX + Math.max(0, Math.round((freeWidth - width) / 2))
        y = Screen.virtualY + Math.max(0, Math.round((freeHeight - height) / 2))
    }

    header: Pane {
        id: header
        objectName: "header"
        height: 48
        padding: 0
        Material.elevation: 2
        // A background of its own loses the shadow of the style's, so it draws one itself.
        background: Rectangle {
            color: "black"
            layer.enabled: header.Material.elevation > 0
            layer.effect: ElevationEffect {
                elevation: header.Material.elevation
            }
        }

        MenuBar {
            id: menuBar
            objectName: "menuBar"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            background: Rectangle {
                color: "black"
            }
            delegate: MenuBarItem {
                Material.foreground: "white"
            }

            Menu {
                objectName: "fileMenu"
                title: qsTr("File")
                MenuItem {
                    objectName: "manageIoddsItem"
                    text: qsTr("Manage IODDs")
                    onTriggered: ioddDialog.open()
                }
                MenuItem {
                    objectName: "importPackageItem"
                    text: qsTr("Import IODD package…")
                    onTriggered: ioddDialog.openImportChooser()
                }
                MenuSeparator {}
                MenuItem {
                    objectName: "saveParametersItem"
                    text: qsTr("Save parameters…")
                    enabled: window.parameterSetsUsable
                    onTriggered: parameterFileChooser.open("save", window.device)
                }
                MenuItem {
                    objectName: "restoreParametersItem"
                    text: qsTr("Restore parameters…")
                    enabled: window.parameterSetsUsable
                    onTriggered: parameterFileChooser.open("restore", window.device)
                }
                MenuItem {
                    objectName: "compareParametersItem"
                    text: qsTr("Compare with file…")
                    enabled: window.parameterSetsUsable
                    onTriggered: parameterFileChooser.open("compare", window.device)
                }
                MenuItem {
                    objectName: "compareDefaultsItem"
                    text: qsTr("Compare with defaults")
                    enabled: window.parameterSetsUsable
                    onTriggered: {
                        parameterSetReport.open()
                        parameterSets.compareWithDefaults(window.device)
                    }
                }
                MenuItem {
                    objectName: "undoRestoreItem"
                    text: qsTr("Undo last restore")
                    enabled: window.parameterSetsUsable && parameterSets.undoDevice === window.device
                    onTriggered: {
                        parameterSetReport.open()
                        parameterSets.undoLastRestore(window.device)
                    }
                }
                MenuSeparator {}
                MenuItem {
                    objectName: "settingsItem"
                    text: qsTr("Settings")
                    onTriggered: settingsDialog.open()
                }
                MenuItem {
                    objectName: "exitItem"
                    text: qsTr("Exit")
                    onTriggered: Qt.callLater(Qt.quit)
                }
            }
            Menu {
                objectName: "helpMenu"
                title: qsTr("Help")
                MenuItem {
                    objectName: "checkUpdatesItem"
                    text: qsTr("Check for Updates")
                    onTriggered: Qt.openUrlExternally(WebLinks.downloadsPage())
                }
                MenuItem {
                    objectName: "aboutItem"
                    text: qsTr("About")
                    onTriggered: aboutDialog.open()
                }
            }
        }

        Image {
            objectName: "headerLogo"
            anchors.right: parent.right
            anchors.rightMargin: 20
            width: 190
            height: parent.height
            source: "qrc:/images/logo_invert.svg"
            sourceSize.width: 380
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
    }

    DevicesPane {
        id: devicesPane
        objectName: "devicesPane"
        processData: window.connectedProcessData
        ioLink: window.connectedIoLink
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 400
    }

    Pane {
        objectName: "pagesPane"
        anchors.left: devicesPane.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        padding: 0
        background: Rectangle {
            color: "#f4f4f4"
        }

        TabBar {
            id: tabBar
            objectName: "tabBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            Material.accent: "black"
            Material.primary: "black"
            Material.foreground: "grey"
            Material.background: "white"

            PageTabButton {
                objectName: "tabIdentification"
                text: qsTr("Identification")
                icon.source: "qrc:/icons/description_black_24dp.svg"
            }
            PageTabButton {
                objectName: "tabSmartAdjust"
                text: qsTr("Quickstart")
                icon.source: "qrc:/icons/widgets-24px.svg"
                enabled: window.deviceConnected
                shown: smartAdjustPage.hasContent
            }
            PageTabButton {
                objectName: "tabQuickstart"
                text: qsTr("Quickstart")
                icon.source: "qrc:/icons/widgets-24px.svg"
                enabled: window.deviceConnected
                shown: quickstartPage.hasContent
            }
            PageTabButton {
                objectName: "tabDiagnosis"
                text: qsTr("Diagnosis")
                icon.source: "qrc:/icons/search_black_24dp.svg"
                enabled: window.deviceConnected
                shown: diagnosisPage.hasContent
            }
            PageTabButton {
                objectName: "tabParameters"
                text: qsTr("Parameters")
                icon.source: "qrc:/icons/baseline-build-24px.svg"
                shown: window.deviceConnected
            }
            PageTabButton {
                objectName: "tabProcessData"
                text: qsTr("Process Data")
                icon.source: "qrc:/icons/show_chart-24px.svg"
                shown: window.shownProcessData !== null
            }
        }

        StackLayout {
            objectName: "pages"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: tabBar.bottom
            anchors.bottom: parent.bottom
            currentIndex: tabBar.currentIndex

            TabIdentification {
                objectName: "identificationPage"
                ioLink: window.connectedIoLink
            }
            TopLevelMenu {
                id: smartAdjustPage
                objectName: "smartAdjustPage"
                menuId: "M_SmartAdjust"
                ioLink: window.connectedIoLink
            }
            TopLevelMenu {
                id: quickstartPage
                objectName: "quickstartPage"
                menuId: "M_Quickstart"
                ioLink: window.connectedIoLink
            }
            TopLevelMenu {
                id: diagnosisPage
                objectName: "diagnosisPage"
                menuId: "M_Diagnosis"
                ioLink: window.connectedIoLink
            }
            TopLevelMenu {
                objectName: "parametersPage"
                menuId: "M_Parameter"
                ioLink: window.connectedIoLink
            }
            TabProcessData {
                objectName: "processDataPage"
                processData: window.shownProcessData
                ioLink: window.connectedIoLink
                sensorName: window.device ? window.device.productName : ""
            }
        }
    }

    footer: Pane {
        height: 32
        padding: 0
        leftPadding: 8

        RowLayout {
            anchors.fill: parent
            spacing: 8

            Label {
                objectName: "footerStatusTitle"
                text: qsTr("Status:")
            }
            Label {
                objectName: "footerDeviceState"
                text: window.device ? window.device.state : qsTr("Not connected")
            }
            Label {
                objectName: "footerDeviceAddress"
                text: window.device ? PortName.addressText(window.device.address) : ""
            }
            ProgressBar {
                objectName: "footerSyncProgress"
                Layout.preferredWidth: 50
                visible: window.iolink ? window.iolink.syncTasksTotal > 0 : false
                from: 0
                to: window.iolink ? window.iolink.syncTasksTotal : 1
                value: window.iolink ? window.iolink.syncTasksRemaining : 0
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }

    ConnectionDialog {
        id: connectionDialog
        objectName: "connectionDialog"
    }
    IODDDialog {
        id: ioddDialog
        objectName: "ioddDialog"
    }
    SettingsDialog {
        id: settingsDialog
        objectName: "settingsDialog"
    }
    AboutDialog {
        id: aboutDialog
        objectName: "aboutDialog"
    }
    ParameterSetFileChooser {
        id: parameterFileChooser
        objectName: "parameterFileChooser"
        onChosen: {
            parameterSetReport.open()
            if (purpose === "save") {
                parameterSets.saveParameters(device, file)
            } else if (purpose === "restore") {
                parameterSets.restoreParameters(device, file)
            } else {
                parameterSets.compareWithFile(device, file)
            }
        }
    }
    ParameterSetReport {
        id: parameterSetReport
        objectName: "parameterSetReport"
    }
}
