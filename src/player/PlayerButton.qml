import QtQuick
import QtQuick.Controls
import Cinecue

// A flat control of the player's panel: a drawn symbol, no frame, never takes keyboard focus.
AbstractButton {
    id: button

    property string iconName
    property color iconColor: Theme.playerIcon

    implicitWidth: Theme.playerButtonWidth
    implicitHeight: Theme.playerButtonHeight
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: PlayerIcon {
        name: button.iconName
        color: button.iconColor
        opacity: button.pressed ? 0.5 : 1
    }
    background: null
}
