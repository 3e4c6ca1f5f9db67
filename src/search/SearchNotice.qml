pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The notice for people searching from Australia, in the look of the app's alert, with its three
// actions one under the other: "Search anyway", "Cancel" and "More info".
Dialog {
    id: notice

    /** The person chose an action (a SearchController.NoticeAction). */
    signal chosen(int action)

    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    width: parent ? Math.min(parent.width - 2 * Theme.screenMargin, Theme.alertMaximumWidth)
                  : Theme.alertMaximumWidth
    padding: Theme.alertPadding

    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    background: Rectangle {
        color: Theme.alertBackground
        radius: Theme.alertRadius
        border.color: Theme.alertBorder
    }
    Column {
        width: notice.availableWidth
        spacing: Theme.spacingMedium

        Label {
            objectName: "noticeTitle"
            width: parent.width
            text: qsTr("Important notice for Cinecue users in Australia")
            color: Theme.alertTitle
            font.pixelSize: Theme.fontSizeTitle
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            objectName: "noticeMessage"
            width: parent.width
            text: qsTr("The Australian Federal Court has ruled that ISPs must block access to subtitles sites. Because of this, Cinecue is blocked from searching and downloading within Australia. Subtitles you have uploaded can still be used, and subtitles can still be uploaded from the 'My Library' tab. Select 'More info' for the latest news on this.")
            color: Theme.alertMessage
            font.pixelSize: Theme.fontSizeBody
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 2 * Theme.spacing

        Column {
            id: actions
            anchors.centerIn: parent
            spacing: Theme.spacingSmall

            AlertButton {
                objectName: "searchAnywayButton"
                anchors.horizontalCenter: parent.horizontalCenter
                isDefault: true
                text: qsTr("Search anyway")
                onClicked: notice.chosen(SearchController.SearchAnyway)
            }
            AlertButton {
                objectName: "noticeCancelButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Cancel")
                onClicked: notice.chosen(SearchController.CancelNotice)
            }
            AlertButton {
                objectName: "moreInfoButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("More info")
                onClicked: notice.chosen(SearchController.MoreInfo)
            }
        }
    }
}
