import QtQuick
import QtQuick.Controls

// An action of the player's alerts: blue text on the dark alert, bold for the default action.
Button {
    id: alertButton

    property bool isDefault: false

    focusPolicy: Qt.NoFocus
    flat: true
    Accessible.name: text

    contentItem: Text {
        text: alertButton.text
        color: "#0a84ff"
        font.pixelSize: 16
        font.bold: alertButton.isDefault
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 40
        radius: 8
        color: alertButton.pressed ? "#2c2c2e" : "transparent"
    }
}
