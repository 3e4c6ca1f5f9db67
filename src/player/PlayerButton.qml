import QtQuick
import QtQuick.Controls

// A flat control of the player's panel: a drawn symbol, no frame, never takes keyboard focus.
AbstractButton {
    id: button

    property string iconName
    property color iconColor: "white"

    implicitWidth: 56
    implicitHeight: 48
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
