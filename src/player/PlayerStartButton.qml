import QtQuick
import QtQuick.Controls
import Cinecue

// One of the two large start buttons of the player's start overlay: a title and a hint below it.
Button {
    id: startButton

    property string hint
    property bool night: false

    implicitWidth: Theme.playerStartButtonWidth
    implicitHeight: Theme.playerStartButtonHeight
    topInset: 0
    bottomInset: 0
    padding: Theme.spacingSmall
    focusPolicy: Qt.NoFocus
    Accessible.name: text

    contentItem: Column {
        spacing: Theme.spacingTiny
        Text {
            width: parent.width
            text: startButton.text
            color: startButton.night ? Theme.playerNight : Theme.primaryText
            font.pixelSize: Theme.fontSizeHeadline
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            text: startButton.hint
            color: startButton.night ? Theme.playerNightDim : Theme.secondaryText
            font.pixelSize: Theme.fontSizeCaption
            horizontalAlignment: Text.AlignHCenter
        }
    }
    background: Rectangle {
        radius: Theme.playerStartButtonRadius
        color: startButton.night ? Theme.playerNightSurface
                                 : startButton.pressed ? Theme.playerStartButtonPressed : Theme.playerStartButton
        border.color: startButton.night ? Theme.playerNightBorder : Theme.playerStartButtonBorder
        border.width: Theme.borderWidth
    }
}
