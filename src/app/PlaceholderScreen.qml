import QtQuick
import QtQuick.Controls
import Cinecue

// A settings page whose content is not in this version: its title and one line about it.
Page {
    id: screen

    /** The one line shown. */
    required property string message

    background: Rectangle {
        color: Theme.background
    }

    Label {
        objectName: "placeholderMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.screenMargin, 360)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: screen.message
        color: Theme.secondaryText
        font.pixelSize: Theme.fontSizeAction
    }
}
