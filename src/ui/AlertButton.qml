import QtQuick
import QtQuick.Controls
import Cinecue

// An action of the shared Alert: accent-coloured text on the dark card, bold for the default action.
// Tab reaches it (its card says which action comes next); Space presses it; a ring shows it has the
// keyboard focus.
Button {
    id: alertButton

    property bool isDefault: false
    /** The action's colour (the player's night mode draws it in dim red). */
    property color textColor: Theme.alertAction

    topInset: 0
    bottomInset: 0
    padding: Theme.spacingSmall
    // The keyboard's, not the pointer's: a click does not take the focus from a text field.
    focusPolicy: Qt.TabFocus
    flat: true
    Accessible.name: text

    contentItem: Text {
        text: alertButton.text
        color: alertButton.textColor
        font.pixelSize: Theme.fontSizeAction
        font.bold: alertButton.isDefault
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitWidth: Theme.alertActionWidth
        implicitHeight: Theme.alertActionHeight
        radius: Theme.alertActionRadius
        color: alertButton.pressed ? Theme.alertActionPressed : Theme.transparent
        border.width: alertButton.activeFocus ? Theme.focusRingWidth : 0
        border.color: alertButton.textColor
    }
}
