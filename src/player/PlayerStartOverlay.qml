import QtQuick
import Cinecue

// The player's start overlay, over everything until playback starts: start with the film, start at
// the first subtitle, listen to the film (where the opener offers it) and resume where the last
// viewing stopped (when it is remembered). Nothing below it takes taps or swipes meanwhile.
Rectangle {
    id: overlay

    required property PlayerController controller
    /** Listening to the film, where the opener offers it. */
    property ListenController listener: null
    property bool night: false

    objectName: "playStackView"
    color: Theme.playerBackground
    visible: overlay.controller.controls.playStackViewVisible

    MouseArea {
        // While the overlay is up, nothing below it takes taps or swipes.
        anchors.fill: parent
    }

    Column {
        anchors.centerIn: parent
        spacing: Theme.spacingExtraLarge

        PlayerStartButton {
            width: Math.min(overlay.width - 2 * Theme.screenMargin, Theme.playerStartButtonWidth)
            objectName: "startWithFilmButton"
            night: overlay.night
            text: qsTr("Start with the film")
            hint: qsTr("Press together with the film's first frame")
            onClicked: overlay.controller.hitBigPlayMovieBegins()
        }
        PlayerStartButton {
            width: Math.min(overlay.width - 2 * Theme.screenMargin, Theme.playerStartButtonWidth)
            objectName: "startAtFirstCueButton"
            night: overlay.night
            text: qsTr("Start at the first subtitle")
            hint: qsTr("Show the first subtitle now")
            onClicked: overlay.controller.hitBigPlay()
        }
        PlayerStartButton {
            width: Math.min(overlay.width - 2 * Theme.screenMargin, Theme.playerStartButtonWidth)
            objectName: "listenButton"
            visible: overlay.listener !== null
            night: overlay.night
            iconName: "microphone"
            text: qsTr("Listen to the film")
            hint: qsTr("Cinecue hears the film and starts at the right moment")
            onClicked: overlay.listener.listen()
        }
        PlayerStartButton {
            width: Math.min(overlay.width - 2 * Theme.screenMargin, Theme.playerStartButtonWidth)
            objectName: "resumeButton"
            visible: overlay.controller.resumeAvailable
            night: overlay.night
            text: overlay.controller.resumeText
            hint: qsTr("Continue where you stopped last time")
            onClicked: overlay.controller.hitResume()
        }
    }
}
