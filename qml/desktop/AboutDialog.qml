import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Material 2.15
import QtQuick.Layouts 1.15
import "weblinks.js" as WebLinks

// The logo, the version, the copyright line and the maker's name with a link to its web site.
Dialog {
    id: dialog

    modal: true
    width: 640
    height: dialogHeader.height + content.implicitHeight + 40
    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    padding: 0
    // The style gives dialogs a top padding of their own.
    topPadding: 0

    header: DialogHeader {
        id: dialogHeader
        text: qsTr("About")
        titleObjectName: "aboutDialogTitle"
        closeObjectName: "aboutDialogClose"
        onCloseClicked: dialog.close()
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 16

        Image {
            id: logo
            objectName: "aboutLogo"
            Layout.fillWidth: true
            Layout.leftMargin: 64
            Layout.rightMargin: 64
            Layout.preferredHeight: width * implicitHeight / Math.max(1, implicitWidth)
            source: "qrc:/images/logo.svg"
            sourceSize.width: 1024
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true

            MouseArea {
                objectName: "aboutLogoArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Qt.openUrlExternally(WebLinks.makerSite())
            }
        }
        Label {
            objectName: "aboutVersion"
            Layout.alignment: Qt.AlignHCenter
            text: "Version " + Qt.application.version
        }
        Label {
            objectName: "aboutCopyright"
            Layout.alignment: Qt.AlignHCenter
            text: settings.copyright
        }
        Label {
            objectName: "aboutMaker"
            Layout.alignment: Qt.AlignHCenter
            textFormat: Text.StyledText
            text: "<a href=\"" + WebLinks.makerSite() + "\">" + Qt.application.organization + "</a>"
            linkColor: Material.primary
            onLinkActivated: Qt.openUrlExternally(link)

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
    }
}
