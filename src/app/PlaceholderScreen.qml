import QtQuick
import QtQuick.Controls
import Cinecue

// A settings page whose content is not in this version: its title and one line about it.
Page {
    id: screen

    /** The one line shown. */
    required property string message

    ShellPalette {
        id: colors
    }

    background: Rectangle {
        color: colors.background
    }

    Label {
        objectName: "placeholderMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 360)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: screen.message
        color: colors.secondaryText
        font.pixelSize: colors.fontSizeAction
    }
}
