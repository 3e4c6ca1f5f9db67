import QtQuick
import QtQuick.Controls

// One of the two large start buttons of the player's start overlay: a title and a hint below it.
Button {
    id: startButton

    property string hint

    implicitWidth: 420
    implicitHeight: 64
    focusPolicy: Qt.NoFocus
    Accessible.name: text

    contentItem: Column {
        spacing: 2
        Text {
            width: parent.width
            text: startButton.text
            color: "white"
            font.pixelSize: 20
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            text: startButton.hint
            color: "#9a9a9a"
            font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter
        }
    }
    background: Rectangle {
        radius: 12
        color: startButton.pressed ? "#262626" : "#141414"
        border.color: "#5a5a5a"
        border.width: 1
    }
}
