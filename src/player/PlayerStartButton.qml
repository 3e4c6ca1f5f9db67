import QtQuick
import QtQuick.Controls
import Cinecue

// One of the large start buttons of the player's start overlay: a title and a hint below it, and a
// symbol before the title when `iconName` names one (see PlayerIcon).
Button {
    id: startButton

    property string hint
    property string iconName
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
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingMedium
            PlayerIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: startButton.iconName !== ""
                name: startButton.iconName
                night: startButton.night
                implicitWidth: 22
                implicitHeight: 22
            }
            Text {
                width: Math.min(implicitWidth, startButton.availableWidth)
                text: startButton.text
                color: startButton.night ? Theme.playerNight : Theme.primaryText
                font.pixelSize: Theme.fontSizeHeadline
                elide: Text.ElideRight
            }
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
