pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Cinecue

// The player's control panel: the cue steps, play or pause, the shift nudges, the text's size and
// colour, the menu (listening again, following the film, go to time, no shift, the frame-rate correction) and stop. It
// shows, hides and fades with the time strip.
Item {
    id: panel

    required property PlayerController controller
    /** Listening to the film, where the opener offers it. */
    property ListenController listener: null
    property bool night: false
    readonly property PlayerControls controls: controller.controls
    readonly property PlayerTextDisplay display: controller.textDisplay

    /** "Go to time…" was chosen in the menu. */
    signal goToTimeChosen()
    /** The menu has closed. */
    signal menuClosed()

    objectName: "subtitlePlayerControls"
    height: Theme.playerPanelHeight
    visible: !panel.controls.panelHidden
    enabled: panel.controls.panelOpacity > 0
    opacity: panel.controls.panelOpacity
    Behavior on opacity {
        id: panelFade
        NumberAnimation { duration: panelFade.targetValue === 0 ? 1000 : 0 }
    }

    /** Each control that a tap on the panel may go to, and its frame in the panel: [{control, frame}]. */
    function controlFrames() {
        const controls = [[PlayerControls.Rewind, rewindButton], [PlayerControls.Play, playButton],
                          [PlayerControls.Pause, pauseButton], [PlayerControls.FastForward, fastForwardButton],
                          [PlayerControls.Plus, plusButton], [PlayerControls.Minus, minusButton],
                          [PlayerControls.Eye, eyeButton], [PlayerControls.Stop, stopButton]]
        // Qt 6.4's qmllint types an array literal as QVariantList and knows none of the Array methods.
        return controls.map(([control, button]) => { // qmllint disable type
            const p = button.mapToItem(panel, 0, 0)
            return { control: control, frame: Qt.rect(p.x, p.y, button.width, button.height) }
        })
    }

    Row {
        id: buttonRow
        // Eight places and the two small nudge buttons, clear of the window's edges; in a narrow
        // window the buttons narrow so that all of them fit (never below the symbol's size, nor
        // negative while the panel has no width yet), the nudge buttons never below their labels.
        readonly property real rowWidth: Math.max(0, panel.width - 2 * Theme.spacing)
        readonly property real nudgeWidth: Math.max(earlierNudge.minimumWidth,
                                                    Math.min(Theme.playerNudgeButtonWidth, rowWidth / 10))
        readonly property real buttonWidth: Math.max(Theme.playerButtonHeight / 2, Math.min(
            Theme.playerButtonWidth,
            (rowWidth - 11 * Theme.spacingSmall - 2 * nudgeWidth) / 8))
        // The Row misses its children's new width while the panel is hidden; lay out again.
        onButtonWidthChanged: forceLayout()
        onVisibleChanged: forceLayout()
        anchors.centerIn: parent
        spacing: Math.max(Theme.spacingSmall, Math.min(Theme.playerButtonMaximumSpacing,
                                   (rowWidth - 8 * buttonWidth - 2 * nudgeWidth) / 11))

        PlayerButton {
            id: rewindButton
            width: buttonRow.buttonWidth
            night: panel.night
            objectName: "rwButton"
            iconName: "rewind"
            text: qsTr("Previous subtitle")
            onClicked: panel.controller.didPressRewind()
        }
        PlayerShiftButton {
            id: earlierNudge
            objectName: "nudgeEarlierButton"
            width: buttonRow.nudgeWidth
            direction: -1
            night: panel.night
            text: qsTr("Subtitles earlier")
            onNudged: (step) => panel.controller.nudge(step)
        }
        Item {
            width: buttonRow.buttonWidth
            height: playButton.height
            PlayerButton {
                id: playButton
                width: buttonRow.buttonWidth
                night: panel.night
                objectName: "playButton"
                iconName: "play"
                text: qsTr("Play")
                visible: panel.controls.playButtonVisible
                onClicked: panel.controller.didPressPlay()
            }
            PlayerButton {
                id: pauseButton
                width: buttonRow.buttonWidth
                night: panel.night
                objectName: "pauseButton"
                iconName: "pause"
                text: qsTr("Pause")
                visible: panel.controls.pauseButtonVisible
                onClicked: panel.controller.didPressPause()
            }
        }
        PlayerShiftButton {
            objectName: "nudgeLaterButton"
            width: buttonRow.nudgeWidth
            direction: 1
            night: panel.night
            text: qsTr("Subtitles later")
            onNudged: (step) => panel.controller.nudge(step)
        }
        PlayerButton {
            id: fastForwardButton
            width: buttonRow.buttonWidth
            night: panel.night
            objectName: "ffButton"
            iconName: "fastForward"
            text: qsTr("Next subtitle")
            onClicked: panel.controller.didPressFastForward()
        }
        PlayerButton {
            id: plusButton
            width: buttonRow.buttonWidth
            night: panel.night
            objectName: "plusButton"
            iconName: "plus"
            text: qsTr("Larger text")
            opacity: panel.display.plusOpacity
            onClicked: panel.controller.didPressPlus()
        }
        PlayerButton {
            id: minusButton
            width: buttonRow.buttonWidth
            night: panel.night
            objectName: "minusButton"
            iconName: "minus"
            text: qsTr("Smaller text")
            opacity: panel.display.minusOpacity
            onClicked: panel.controller.didPressMinus()
        }
        Item {
            width: buttonRow.buttonWidth
            height: eyeButton.height
            PlayerButton {
                id: eyeButton
                width: buttonRow.buttonWidth
                night: panel.night
                objectName: "eyeButton"
                iconName: "eye"
                text: qsTr("Red text")
                visible: panel.display.eyeVisible
                onClicked: panel.controller.didPressEye()
            }
            PlayerButton {
                id: eyeRedButton
                width: buttonRow.buttonWidth
                night: panel.night
                objectName: "eyeRedButton"
                iconName: "eyeRed"
                text: qsTr("White text")
                visible: panel.display.eyeRedVisible
                onClicked: panel.controller.didPressEye()
            }
        }
        PlayerButton {
            id: menuButton
            width: buttonRow.buttonWidth
            night: panel.night
            objectName: "playerMenuButton"
            iconName: "more"
            text: qsTr("More")
            onClicked: {
                panel.controller.keepControlsUp()
                playerMenu.open()
            }

            Menu {
                id: playerMenu
                objectName: "playerMenu"
                x: menuButton.width - width
                y: -height
                width: Math.min(panel.width - 2 * Theme.spacingSmall, Theme.playerMenuWidth)
                margins: Theme.spacingSmall
                Material.background: panel.night ? Theme.playerNightSurface : Theme.surface
                Material.foreground: panel.night ? Theme.playerNight : Theme.primaryText
                Material.accent: panel.night ? Theme.playerNight : Theme.accent
                onClosed: panel.menuClosed()

                MenuItem {
                    objectName: "listenAgainItem"
                    // "Again" only once the person has listened in this player.
                    text: panel.listener !== null && panel.listener.listenedBefore ? qsTr("Listen again")
                                                                                   : qsTr("Listen to the film")
                    visible: panel.listener !== null
                    height: visible ? implicitHeight : 0
                    onTriggered: panel.listener.listen()
                }
                MenuItem {
                    id: followItem
                    objectName: "followItem"
                    readonly property bool following: panel.listener?.follow ?? false
                    text: qsTr("Follow the film")
                    visible: panel.listener !== null
                    height: visible ? implicitHeight : 0
                    checkable: true
                    checked: following
                    onTriggered: {
                        panel.listener.follow = !followItem.following
                        // The click toggled the mark; the listener's choice decides it.
                        followItem.checked = Qt.binding(() => followItem.following)
                    }
                }
                MenuItem {
                    objectName: "goToTimeItem"
                    text: qsTr("Go to time…")
                    onTriggered: panel.goToTimeChosen()
                }
                MenuItem {
                    objectName: "resetShiftItem"
                    text: qsTr("No sync shift (now %1)").arg(panel.controller.shiftText)
                    enabled: panel.controller.shift !== 0
                    onTriggered: panel.controller.resetShift()
                }
                Menu {
                    id: correctionMenu
                    objectName: "correctionMenu"
                    width: Math.min(panel.width - 2 * Theme.spacingSmall, Theme.playerMenuWidth)
                    title: qsTr("Frame-rate correction")
                    Material.background: panel.night ? Theme.playerNightSurface : Theme.surface
                    Material.foreground: panel.night ? Theme.playerNight : Theme.primaryText
                    Material.accent: panel.night ? Theme.playerNight : Theme.accent

                    Instantiator {
                        model: panel.controller.correctionChoices
                        delegate: MenuItem {
                            id: choice
                            required property var modelData
                            readonly property bool chosen: panel.controller.correction === modelData.kind
                            text: modelData.title
                            checkable: true
                            checked: chosen
                            onTriggered: {
                                panel.controller.setCorrection(modelData.kind)
                                // The click toggled the mark; the controller's choice decides it.
                                choice.checked = Qt.binding(() => choice.chosen)
                            }
                        }
                        onObjectAdded: (index, object) => correctionMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => correctionMenu.removeItem(object)
                    }
                }
            }
        }
        PlayerButton {
            id: stopButton
            width: buttonRow.buttonWidth
            night: panel.night
            objectName: "stopButton"
            iconName: "stop"
            text: qsTr("Stop")
            onClicked: panel.controller.didPressStop()
        }
    }
}
