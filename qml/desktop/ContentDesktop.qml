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

    // The pages of the tab bar, in its order, for the shortcuts that act on the current page.
    readonly property var pageItems: [identificationPage, smartAdjustPage, quickstartPage,
                                      diagnosisPage, parametersPage, processDataPage]

    // The device's state in the user's words.
    function stateText(state) {
        switch (state) {
        case "connecting":
            return qsTr("Connecting")
        case "syncing":
            return qsTr("Reading parameters")
        case "connected":
            return qsTr("Connected")
        }
        return qsTr("Not connected")
    }

    // The next tab that is shown and enabled, step tabs on (Ctrl+Tab, Ctrl+Shift+Tab).
    function stepTab(step) {
        var count = tabBar.count
        for (var i = 1; i < count; ++i) {
            var index = (tabBar.currentIndex + step * i + count) % count
            var tab = tabBar.itemAt(index)
            if (tab.shown && tab.enabled) {
                tabBar.setCurrentIndex(index)
                return
            }
        }
    }
    // F5: the current page reads its values again; without a sensor the list scans.
    function refreshPage() {
        var page = pageItems[tabBar.currentIndex]
        if (window.connectedIoLink && page.refresh) {
            page.refresh()
        } else if (!devicesModel.currentDevice && !devicesModel.scanning) {
            devicesModel.startScan()
        }
    }
    // Ctrl+F: the search box of the current page.
    function searchPage() {
        var page = pageItems[tabBar.currentIndex]
        if (page.startSearch) {
            page.startSearch()
        }
    }
    // A menu as wide as its widest entry, so that no entry is cut.
    function menuWidth(menu) {
        var width = 200
        for (var i = 0; i < menu.count; ++i) {
            width = Math.max(width, menu.itemAt(i).implicitWidth)
        }
        return width + menu.leftPadding + menu.rightPadding
    }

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

    Shortcut {
        sequence: "Ctrl+Tab"
        onActivated: window.stepTab(1)
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Shift+Backtab"]
        onActivated: window.stepTab(-1)
    }
    Shortcut {
        sequence: "F5"
        onActivated: window.refreshPage()
    }
    Shortcut {
        sequence: StandardKey.Find
        onActivated: window.searchPage()
    }

    Component.onCompleted: {
        openAtComfortableSize()
        offerIoddsIfNone()
    }

    // A start without IODDs shows where they come from, once the first scan of the folder
    // (which runs in the background) has found none.
    function offerIoddsIfNone() {
        if (!ioddModel.scanning && ioddModel.count === 0) {
            ioddDialog.open()
        }
    }
    Connections {
        id: firstIoddScan
        target: ioddModel
        function onScanningChanged() {
            if (!ioddModel.scanning) {
                firstIoddScan.enabled = false
                window.offerIoddsIfNone()
            }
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
                id: fileMenu
                objectName: "fileMenu"
                title: qsTr("&File")
                width: window.menuWidth(fileMenu)
                MenuItem {
                    objectName: "manageIoddsItem"
                    text: qsTr("&Manage IODDs")
                    onTriggered: ioddDialog.open()
                }
                MenuItem {
                    objectName: "importPackageItem"
                    text: qsTr("&Import IODD package…")
                    onTriggered: ioddDialog.openImportChooser()
                }
                MenuSeparator {}
                MenuItem {
                    objectName: "saveParametersItem"
                    text: qsTr("Sa&ve parameters…")
                    enabled: window.parameterSetsUsable
                    onTriggered: parameterFileChooser.open("save", window.device)
                }
                MenuItem {
                    objectName: "restoreParametersItem"
                    text: qsTr("&Restore parameters…")
                    enabled: window.parameterSetsUsable
                    onTriggered: parameterFileChooser.open("restore", window.device)
                }
                MenuItem {
                    objectName: "compareParametersItem"
                    text: qsTr("&Compare with file…")
                    enabled: window.parameterSetsUsable
                    onTriggered: parameterFileChooser.open("compare", window.device)
                }
                MenuItem {
                    objectName: "compareDefaultsItem"
                    text: qsTr("Compare with &defaults")
                    enabled: window.parameterSetsUsable
                    onTriggered: {
                        parameterSetReport.open()
                        parameterSets.compareWithDefaults(window.device)
                    }
                }
                MenuItem {
                    objectName: "undoRestoreItem"
                    text: qsTr("&Undo last restore")
                    enabled: window.parameterSetsUsable && parameterSets.undoDevice === window.device
                    onTriggered: {
                        parameterSetReport.open()
                        parameterSets.undoLastRestore(window.device)
                    }
                }
                MenuSeparator {}
                MenuItem {
                    objectName: "settingsItem"
                    text: qsTr("&Settings")
                    onTriggered: settingsDialog.open()
                }
                MenuItem {
                    objectName: "exitItem"
                    text: qsTr("E&xit")
                    onTriggered: Qt.callLater(Qt.quit)
                }
            }
            Menu {
                id: viewMenu
                objectName: "viewMenu"
                title: qsTr("&View")
                width: window.menuWidth(viewMenu)
                MenuItem {
                    objectName: "eventsItem"
                    action: Action {
                        text: qsTr("&Events")
                        shortcut: "Ctrl+E"
                        onTriggered: bottomPanel.show(0)
                    }
                }
                MenuItem {
                    objectName: "communicationLogItem"
                    action: Action {
                        text: qsTr("&Communication log")
                        shortcut: "Ctrl+L"
                        onTriggered: bottomPanel.show(1)
                    }
                }
            }
            Menu {
                id: helpMenu
                objectName: "helpMenu"
                title: qsTr("&Help")
                width: window.menuWidth(helpMenu)
                MenuItem {
                    objectName: "checkUpdatesItem"
                    text: qsTr("Check for &Updates")
                    onTriggered: Qt.openUrlExternally(WebLinks.downloadsPage())
                }
                MenuItem {
                    objectName: "aboutItem"
                    text: qsTr("&About")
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

        // The tabs scroll where they do not fit (a narrow window, long words): the arrows at
        // the sides move them, and the current tab is always brought into sight.
        Rectangle {
            id: tabStrip
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: tabBar.height
            color: "white"
            readonly property var tabList: tabBar.contentItem
            // Against the whole strip: the arrows that overflow brings take width from the bar.
            // Taken after the layout has settled, since the arrows change the bar's width.
            property bool overflows: false

            function checkOverflow() {
                overflows = tabList.contentWidth > width + 1
            }
            onWidthChanged: Qt.callLater(checkOverflow)
            Connections {
                target: tabStrip.tabList
                function onContentWidthChanged() {
                    Qt.callLater(tabStrip.checkOverflow)
                }
            }

            // Once the tab bar has brought a new current tab into sight, a tab cut at the left
            // edge is shown whole where the current one still fits, else moved out of sight;
            // at the end of the strip there is nothing to move in after it, and it stays.
            function alignToTabs() {
                var current = tabBar.currentItem
                if (!overflows || !current) {
                    return
                }
                var left = tabList.contentX
                for (var i = 0; i < tabBar.count; ++i) {
                    var tab = tabBar.itemAt(i)
                    if (!tab.shown || tab.x >= left - 1 || tab.x + tab.width <= left + 1) {
                        continue
                    }
                    var fits = current.x + current.width <= tab.x + tabList.width + 1
                    var end = tabList.originX + tabList.contentWidth - tabList.width
                    if (fits || tab.x + tab.width <= end + 1) {
                        tabList.contentX = fits ? tab.x : tab.x + tab.width
                    }
                    return
                }
            }
            Timer {
                id: alignTimer
                // After the tab bar's own move to the current tab.
                interval: 300
                onTriggered: tabStrip.alignToTabs()
            }
            Connections {
                target: tabBar
                function onCurrentIndexChanged() {
                    alignTimer.restart()
                }
            }

            // The arrows bring the next tab that is cut or hidden on their side fully into
            // sight, so that no arrow stops in the middle of a tab's text.
            function stepTabs(direction) {
                // Tabs whose width changed (another language) move the list's origin.
                var origin = tabList.originX
                var left = tabList.contentX
                var right = left + tabList.width
                var target = direction < 0 ? origin : left
                for (var i = 0; i < tabBar.count; ++i) {
                    var tab = tabBar.itemAt(i)
                    if (!tab.shown) {
                        continue
                    }
                    if (direction > 0 && tab.x + tab.width > right + 1) {
                        target = tab.x + tab.width - tabList.width
                        break
                    }
                    if (direction < 0 && tab.x < left - 1) {
                        target = tab.x
                    }
                }
                tabList.contentX = Math.max(origin, Math.min(origin + tabList.contentWidth
                                                             - tabList.width, target))
            }

            ToolButton {
                id: tabsLeft
                objectName: "tabsLeft"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? 32 : 0
                visible: tabStrip.overflows
                enabled: tabStrip.tabList.contentX > tabStrip.tabList.originX + 0.5
                focusPolicy: Qt.NoFocus
                icon.source: "qrc:/icons/keyboard_arrow_left-24px.svg"
                onClicked: tabStrip.stepTabs(-1)
            }
            TabBar {
                id: tabBar
                objectName: "tabBar"
                anchors.left: tabsLeft.right
                anchors.right: tabsRight.left
                anchors.top: parent.top
                clip: true
                Material.accent: "black"
                Material.primary: "black"
                Material.foreground: "grey"
                Material.background: "white"
                // Left and Right move between the tabs once one has the focus.
                Keys.onLeftPressed: window.stepTab(-1)
                Keys.onRightPressed: window.stepTab(1)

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
                    // An IODD of another maker names its observation menu in its role sets,
                    // which the page shows in place of our quick start menu.
                    text: quickstartPage.shownMenuId === "M_Quickstart" ? qsTr("Quickstart")
                                                                        : qsTr("Observation")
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
            ToolButton {
                id: tabsRight
                objectName: "tabsRight"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? 32 : 0
                visible: tabStrip.overflows
                enabled: tabStrip.tabList.contentX + tabStrip.tabList.width
                         < tabStrip.tabList.originX + tabStrip.tabList.contentWidth - 1
                focusPolicy: Qt.NoFocus
                icon.source: "qrc:/icons/keyboard_arrow_right-24px.svg"
                onClicked: tabStrip.stepTabs(1)
            }
        }

        StackLayout {
            objectName: "pages"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: tabStrip.bottom
            anchors.bottom: bottomPanel.visible ? bottomPanel.top : parent.bottom
            currentIndex: tabBar.currentIndex

            TabIdentification {
                id: identificationPage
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
                id: parametersPage
                objectName: "parametersPage"
                menuId: "M_Parameter"
                ioLink: window.connectedIoLink
            }
            TabProcessData {
                id: processDataPage
                objectName: "processDataPage"
                processData: window.shownProcessData
                ioLink: window.connectedIoLink
                sensorName: window.device ? window.device.productName : ""
            }
        }

        BottomPanel {
            id: bottomPanel
            objectName: "bottomPanel"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.round(Math.max(180, Math.min(320, parent.height * 0.42)))
            visible: false
            device: window.device
        }
    }

    footer: Pane {
        height: 32
        // As wide as the window, whatever its texts need.
        implicitWidth: 0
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
                text: window.stateText(window.device ? window.device.state : "notConnected")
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
            FooterButton {
                objectName: "footerEventsButton"
                readonly property var history: devicesModel.eventHistory
                icon.source: "qrc:/icons/event_list-24px.svg"
                text: history.activeCount > 0
                      ? qsTr("Events: %1 (%2 active)").arg(history.count).arg(history.activeCount)
                      : qsTr("Events: %1").arg(history.count)
                highlighted: history.activeCount > 0
                onClicked: bottomPanel.toggle(0)
            }
            FooterButton {
                objectName: "footerLogButton"
                icon.source: "qrc:/icons/exchange_log-24px.svg"
                text: qsTr("Communication log")
                onClicked: bottomPanel.toggle(1)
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
