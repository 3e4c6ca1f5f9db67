import QtQuick
import QtQuick.Controls
import Cinecue

// The subtitle service's sign-in screen: it tells the user that no account is needed. It reads
// no input and keeps nothing.
Page {
    id: screen

    required property LUMOpenSubtitlesLoginViewController controller

    title: qsTr("Sign in to OpenSubtitles")

    background: Rectangle {
        color: Theme.background
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 2 * content.y
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: (parent.width - width) / 2
            y: Theme.screenMargin
            width: Math.min(parent.width - 2 * Theme.screenMargin, 520)
            spacing: Theme.spacing

            Label {
                objectName: "loginHeading"
                width: parent.width
                wrapMode: Text.WordWrap
                text: qsTr("No account needed")
                color: Theme.primaryText
                font.bold: true
                font.pixelSize: Theme.fontSizeHeadline
            }

            Label {
                objectName: "loginText"
                width: parent.width
                wrapMode: Text.WordWrap
                lineHeight: 1.2
                text: qsTr("Cinecue searches the OpenSubtitles database without an account. There is nothing to sign in to: search for a film or series and pick its subtitles.")
                color: Theme.secondaryText
                font.pixelSize: Theme.fontSizeAction
            }
        }
    }
}
