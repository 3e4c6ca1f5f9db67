import QtQuick
import QtQuick.Controls
import Cinecue

// A flat control of the player's panel: its symbol, no frame, never takes keyboard focus.
AbstractButton {
    id: button

    property string iconName
    property bool night: false

    implicitWidth: Theme.playerButtonWidth
    implicitHeight: Theme.playerButtonHeight
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: PlayerIcon {
        name: button.iconName
        night: button.night
        opacity: button.pressed ? 0.5 : 1
    }
    background: null
}
