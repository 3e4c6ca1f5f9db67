import QtQuick
import QtQuick.Controls
import Cinecue

// A small control of the shift beside the play button: a tap moves the subtitles by a tenth of a
// second, a long press by a whole second. `direction` is -1 (earlier) or +1 (later).
AbstractButton {
    id: button

    property int direction: 1
    property bool night: false
    /** The narrowest the button may be: its label inside its outline, with a little room. */
    readonly property real minimumWidth: Math.ceil(implicitContentWidth) + 2 * Theme.spacingSmall + 2 * outlineInset
    readonly property real outlineInset: 1
    /** The nudge of a tap or of a long press, seconds (signed). */
    signal nudged(real step)

    implicitWidth: Theme.playerNudgeButtonWidth
    implicitHeight: Theme.playerButtonHeight
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: qsTr("Press and hold for a whole second")

    onClicked: nudged(0.1 * direction)
    // Handled here, a long press is not also a click.
    onPressAndHold: nudged(1.0 * direction)

    contentItem: Text {
        text: (button.direction < 0 ? "\u2212" : "+") + Number(0.1).toLocaleString(Qt.locale(), "f", 1)
        color: button.night ? Theme.playerNight : Theme.playerControl
        opacity: button.pressed ? 0.5 : 1
        font.pixelSize: Theme.fontSizeCaption
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        anchors.centerIn: parent
        width: parent.width - 2 * button.outlineInset
        height: parent.height * 0.6
        radius: height / 2
        color: Theme.transparent
        border.width: Theme.borderWidth
        border.color: button.night ? Theme.playerNightBorder : Theme.playerStartButtonBorder
    }
}
