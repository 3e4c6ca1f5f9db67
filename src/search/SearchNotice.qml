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

    footer: FocusScope {
        id: footerScope
        implicitHeight: actions.implicitHeight + 2 * Theme.spacing
        focus: true

        /** Return and Enter search anyway, Escape cancels; Tab moves between the three actions. */
        function answerKey(event: KeyEvent) {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                notice.chosen(SearchController.SearchAnyway)
            else if (event.key === Qt.Key_Escape)
                notice.chosen(SearchController.CancelNotice)
            else
                return
            event.accepted = true
        }

        Column {
            id: actions
            anchors.centerIn: parent
            spacing: Theme.spacingSmall

            AlertButton {
                id: searchAnywayButton
                objectName: "searchAnywayButton"
                anchors.horizontalCenter: parent.horizontalCenter
                isDefault: true
                focus: true
                text: qsTr("Search anyway")
                KeyNavigation.tab: cancelButton
                KeyNavigation.backtab: moreInfoButton
                Keys.onPressed: (event) => footerScope.answerKey(event)
                onClicked: notice.chosen(SearchController.SearchAnyway)
            }
            AlertButton {
                id: cancelButton
                objectName: "noticeCancelButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Cancel")
                KeyNavigation.tab: moreInfoButton
                KeyNavigation.backtab: searchAnywayButton
                Keys.onPressed: (event) => footerScope.answerKey(event)
                onClicked: notice.chosen(SearchController.CancelNotice)
            }
            AlertButton {
                id: moreInfoButton
                objectName: "moreInfoButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("More info")
                KeyNavigation.tab: searchAnywayButton
                KeyNavigation.backtab: cancelButton
                Keys.onPressed: (event) => footerScope.answerKey(event)
                onClicked: notice.chosen(SearchController.MoreInfo)
            }
        }

        // Nothing else goes through to the screen below while the notice is up.
        Keys.onPressed: (event) => {
            footerScope.answerKey(event)
            event.accepted = true
        }

        // Each time the notice opens, "Search anyway" has the focus.
        Connections {
            target: notice
            function onOpened() { searchAnywayButton.forceActiveFocus(Qt.TabFocusReason) }
        }
    }
}
