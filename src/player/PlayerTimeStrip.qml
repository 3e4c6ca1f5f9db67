pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Cinecue

// The player's time strip: the elapsed film time, the cue position (a slider that jumps to a cue)
// and the total time. It shows, hides and fades with the control panel.
Item {
    id: strip

    required property PlayerController controller
    property bool night: false
    readonly property PlayerControls controls: controller.controls
    readonly property color controlColor: night ? Theme.playerNight : Theme.playerControl
    /** The slider is being dragged: the drag moves only the slider. */
    readonly property bool sliderPressed: timeSlider.pressed
    /** Something of the strip can be seen (it is not faded out). */
    readonly property bool shown: visible && opacity > 0

    objectName: "timeView"
    height: Theme.playerTimeStripHeight
    visible: !strip.controls.panelHidden
    enabled: strip.controls.panelOpacity > 0
    opacity: strip.controls.panelOpacity
    Behavior on opacity {
        id: timeFade
        NumberAnimation { duration: timeFade.targetValue === 0 ? 1000 : 0 }
    }

    Label {
        id: timeLabel
        objectName: "timeLabel"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        color: strip.controlColor
        font.pixelSize: Theme.fontSizeBody
    }
    Slider {
        id: timeSlider
        objectName: "timeSlider"
        anchors.left: timeLabel.right
        anchors.right: totalTimeLabel.left
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        anchors.verticalCenter: parent.verticalCenter
        from: 0
        to: strip.controls.sliderMaximum
        focusPolicy: Qt.NoFocus
        Material.accent: strip.controlColor
        Material.foreground: strip.night ? Theme.playerNightDim : Theme.primaryText
        Accessible.name: qsTr("Position")
        onMoved: strip.controller.timeSliderChanged(value)
        // A drag writes the value itself; the clock's cue number takes over again when it ends.
        Binding on value {
            when: !timeSlider.pressed && strip.shown
            value: strip.controls.sliderValue
            restoreMode: Binding.RestoreNone
        }
    }
    // The clock's time, while the strip can be seen: faded out, it changes nothing on the screen
    // (each change would draw the whole window again), and it is brought up to date as it shows.
    Binding {
        target: timeLabel
        property: "text"
        when: strip.shown
        value: timeSlider.pressed ? strip.controller.sliderFilmTimeText(timeSlider.value) : strip.controls.timeText
        restoreMode: Binding.RestoreNone
    }
    // While the slider is dragged, the film time of the cue under its handle.
    Label {
        objectName: "sliderFilmTime"
        visible: timeSlider.pressed
        x: timeSlider.x + timeSlider.leftPadding + timeSlider.visualPosition * timeSlider.availableWidth
           - width / 2
        anchors.bottom: timeSlider.top
        text: strip.controller.sliderFilmTimeText(timeSlider.value)
        color: strip.controlColor
        font.pixelSize: Theme.fontSizeBody
        padding: Theme.spacingSmall
        background: Rectangle {
            color: strip.night ? Theme.playerNightSurface : Theme.playerMessageBackground
            radius: Theme.spacingSmall
        }
    }
    Label {
        id: totalTimeLabel
        objectName: "totalTimeLabel"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: strip.controls.totalTimeText
        color: strip.controlColor
        font.pixelSize: Theme.fontSizeBody
    }
}
