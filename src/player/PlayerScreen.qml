pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import Cinecue

// The subtitle player: all black, the cue text on top, the control panel and time strip at the
// bottom, the start overlay until playback starts. The behaviour is the controller's.
Item {
    id: screen

    required property PlayerController controller
    /** Listening to the film, where the opener offers it. */
    property ListenController listener: null
    readonly property PlayerControls controls: controller.controls
    readonly property PlayerTextDisplay display: controller.textDisplay
    /** The designed size of the cue text, before the user changes it. */
    property int designedFontSize: 24
    /** Night mode: with the red text on, the whole player is dim red on black. */
    readonly property bool night: screen.display.eyeRedVisible
    readonly property color controlColor: night ? Theme.playerNight : Theme.playerControl

    /** The player has closed itself; whoever showed it takes it away. */
    signal dismissed()

    focus: true
    Keys.onPressed: (event) => {
        if (listenView.visible) {
            // Escape cancels listening or puts its message away; the player waits meanwhile.
            if (event.key === Qt.Key_Escape) {
                if (listenView.listening)
                    screen.listener.cancel()
                else
                    screen.listener.dismiss()
            }
            event.accepted = true
            return
        }
        if (screen.controller.handleKey(event.key, event.text))
            event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.playerBackground
    }

    // The text area's designed place; the cue text is laid out from it.
    Item {
        id: textArea
        x: Math.round(screen.width * 0.04)
        y: Math.round(screen.height * 0.05)
        width: screen.width - 2 * x
        height: timeView.y - y - Theme.spacingMedium
        onXChanged: screen.reportTextArea()
        onYChanged: screen.reportTextArea()
        onWidthChanged: screen.reportTextArea()
        onHeightChanged: screen.reportTextArea()
    }

    function openGoToTime() {
        goToTime.initialText = screen.controller.currentFilmTimeText()
        goToTime.open()
    }

    function reportTextArea() {
        controller.setDesignedTextArea(Qt.rect(textArea.x, textArea.y, textArea.width, textArea.height),
                                       designedFontSize)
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

    /** The mouse pointer is hidden: it goes with the controls and comes back when the mouse moves. */
    property bool pointerHidden: false
    readonly property bool controlsFaded: !screen.controls.panelHidden && screen.controls.panelOpacity === 0
    onControlsFadedChanged: pointerHidden = controlsFaded

    // Taps anywhere the controls do not take them themselves; the mouse pointer over the screen.
    MouseArea {
        id: taps
        objectName: "pointerArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: screen.pointerHidden ? Qt.BlankCursor : Qt.ArrowCursor
        onPositionChanged: screen.pointerHidden = false
        onReleased: (mouse) => screen.tapAt(mapToItem(null, mouse.x, mouse.y))
    }

    function tapAt(scenePoint) {
        screen.controller.tapScreen(panel.mapFromItem(null, scenePoint.x, scenePoint.y), screen.controlFrames())
    }

    // Swipes anywhere, also those that start on a control (the drag takes the press away from it,
    // so the control is not clicked), except on the time slider, whose drag only moves the slider.
    DragHandler {
        id: swipes
        target: null
        enabled: !timeSlider.pressed && !screen.controls.alert.visible
        readonly property real swipeDistance: 50
        property point pressedAt
        property point lastAt
        onActiveChanged: {
            if (active) {
                pressedAt = centroid.scenePressPosition
                lastAt = centroid.scenePosition
                return
            }
            const dx = lastAt.x - pressedAt.x
            const dy = lastAt.y - pressedAt.y
            if (Math.max(Math.abs(dx), Math.abs(dy)) < swipeDistance) {
                screen.tapAt(pressedAt) // a short slip of a tap
            } else if (Math.abs(dx) >= Math.abs(dy)) {
                if (dx > 0)
                    screen.controller.slideTorRightRecognizer()
                else
                    screen.controller.slideToLeftRecognizer()
            } else if (dy > 0) {
                screen.controller.slideToDownRecognizer()
            } else {
                screen.controller.slideToUpRecognizer()
            }
        }
        onCentroidChanged: if (active) lastAt = centroid.scenePosition
    }

    Text {
        id: subtitleLabel
        objectName: "subtitleLabel"
        x: screen.display.frame.x
        y: screen.display.frame.y
        width: screen.display.frame.width
        height: screen.display.frame.height
        visible: screen.display.textVisible
        text: screen.display.text
        font: screen.display.font
        color: screen.display.color
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignTop
        textFormat: Text.PlainText
        // Cut off at the area's height on a whole line.
        elide: Text.ElideRight
        clip: true
        // Each cue shown is announced: its text becomes the item's accessible name, whose change
        // screen readers read out.
        Accessible.role: Accessible.StaticText
        Accessible.name: ""
    }
    Connections {
        target: screen.display
        function onAnnouncement(text: string) {
            // The same text again (a cue shown once more) is a change too.
            if (subtitleLabel.Accessible.name === text)
                subtitleLabel.Accessible.name = ""
            subtitleLabel.Accessible.name = text
        }
    }

    // The time strip: elapsed film time, the cue position and the total time.
    Item {
        id: timeView
        objectName: "timeView"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: panel.top
        anchors.leftMargin: Theme.spacingLarge
        anchors.rightMargin: Theme.spacingLarge
        height: Theme.playerTimeStripHeight
        visible: !screen.controls.panelHidden
        enabled: screen.controls.panelOpacity > 0
        opacity: screen.controls.panelOpacity
        Behavior on opacity {
            id: timeFade
            NumberAnimation { duration: timeFade.targetValue === 0 ? 1000 : 0 }
        }

        Label {
            id: timeLabel
            objectName: "timeLabel"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: timeSlider.pressed ? screen.controller.sliderFilmTimeText(timeSlider.value)
                                     : screen.controls.timeText
            color: screen.controlColor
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
            to: screen.controls.sliderMaximum
            focusPolicy: Qt.NoFocus
            Material.accent: screen.controlColor
            Material.foreground: screen.night ? Theme.playerNightDim : Theme.primaryText
            Accessible.name: qsTr("Position")
            onMoved: screen.controller.timeSliderChanged(value)
            // A drag writes the value itself; the clock's cue number takes over again when it ends.
            Binding on value {
                when: !timeSlider.pressed
                value: screen.controls.sliderValue
                restoreMode: Binding.RestoreNone
            }
        }
        // While the slider is dragged, the film time of the cue under its handle.
        Label {
            objectName: "sliderFilmTime"
            visible: timeSlider.pressed
            x: timeSlider.x + timeSlider.leftPadding + timeSlider.visualPosition * timeSlider.availableWidth
               - width / 2
            anchors.bottom: timeSlider.top
            text: screen.controller.sliderFilmTimeText(timeSlider.value)
            color: screen.controlColor
            font.pixelSize: Theme.fontSizeBody
            padding: Theme.spacingSmall
            background: Rectangle {
                color: screen.night ? Theme.playerNightSurface : Theme.playerMessageBackground
                radius: Theme.spacingSmall
            }
        }
        Label {
            id: totalTimeLabel
            objectName: "totalTimeLabel"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: screen.controls.totalTimeText
            color: screen.controlColor
            font.pixelSize: Theme.fontSizeBody
        }
    }

    // The control panel.
    Item {
        id: panel
        objectName: "subtitlePlayerControls"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Theme.playerPanelHeight
        visible: !screen.controls.panelHidden
        enabled: screen.controls.panelOpacity > 0
        opacity: screen.controls.panelOpacity
        Behavior on opacity {
            id: panelFade
            NumberAnimation { duration: panelFade.targetValue === 0 ? 1000 : 0 }
        }

        Row {
            id: buttonRow
            // Eight places and the two small nudge buttons; in a narrow window the buttons narrow so
            // that all of them fit (never below the symbol's size, nor negative while the panel has no
            // width yet).
            readonly property real nudgeWidth: Math.min(Theme.playerNudgeButtonWidth, buttonWidth)
            readonly property real buttonWidth: Math.max(Theme.playerButtonHeight / 2, Math.min(
                Theme.playerButtonWidth,
                (panel.width - 11 * Theme.spacingSmall - 2 * Theme.playerNudgeButtonWidth) / 8))
            // The Row misses its children's new width while the panel is hidden; lay out again.
            onButtonWidthChanged: forceLayout()
            onVisibleChanged: forceLayout()
            anchors.centerIn: parent
            spacing: Math.max(Theme.spacingSmall, Math.min(Theme.playerButtonMaximumSpacing,
                                       (panel.width - 8 * buttonWidth - 2 * nudgeWidth) / 11))

            PlayerButton {
                id: rewindButton
                width: buttonRow.buttonWidth
                night: screen.night
                objectName: "rwButton"
                iconName: "rewind"
                text: qsTr("Previous subtitle")
                onClicked: screen.controller.didPressRewind()
            }
            PlayerShiftButton {
                objectName: "nudgeEarlierButton"
                width: buttonRow.nudgeWidth
                direction: -1
                night: screen.night
                text: qsTr("Subtitles earlier")
                onNudged: (step) => screen.controller.nudge(step)
            }
            Item {
                width: buttonRow.buttonWidth
                height: playButton.height
                PlayerButton {
                    id: playButton
                    width: buttonRow.buttonWidth
                    night: screen.night
                    objectName: "playButton"
                    iconName: "play"
                    text: qsTr("Play")
                    visible: screen.controls.playButtonVisible
                    onClicked: screen.controller.didPressPlay()
                }
                PlayerButton {
                    id: pauseButton
                    width: buttonRow.buttonWidth
                    night: screen.night
                    objectName: "pauseButton"
                    iconName: "pause"
                    text: qsTr("Pause")
                    visible: screen.controls.pauseButtonVisible
                    onClicked: screen.controller.didPressPause()
                }
            }
            PlayerShiftButton {
                objectName: "nudgeLaterButton"
                width: buttonRow.nudgeWidth
                direction: 1
                night: screen.night
                text: qsTr("Subtitles later")
                onNudged: (step) => screen.controller.nudge(step)
            }
            PlayerButton {
                id: fastForwardButton
                width: buttonRow.buttonWidth
                night: screen.night
                objectName: "ffButton"
                iconName: "fastForward"
                text: qsTr("Next subtitle")
                onClicked: screen.controller.didPressFastForward()
            }
            PlayerButton {
                id: plusButton
                width: buttonRow.buttonWidth
                night: screen.night
                objectName: "plusButton"
                iconName: "plus"
                text: qsTr("Larger text")
                opacity: screen.display.plusOpacity
                onClicked: screen.controller.didPressPlus()
            }
            PlayerButton {
                id: minusButton
                width: buttonRow.buttonWidth
                night: screen.night
                objectName: "minusButton"
                iconName: "minus"
                text: qsTr("Smaller text")
                opacity: screen.display.minusOpacity
                onClicked: screen.controller.didPressMinus()
            }
            Item {
                width: buttonRow.buttonWidth
                height: eyeButton.height
                PlayerButton {
                    id: eyeButton
                    width: buttonRow.buttonWidth
                    night: screen.night
                    objectName: "eyeButton"
                    iconName: "eye"
                    text: qsTr("Red text")
                    visible: screen.display.eyeVisible
                    onClicked: screen.controller.didPressEye()
                }
                PlayerButton {
                    id: eyeRedButton
                    width: buttonRow.buttonWidth
                    night: screen.night
                    objectName: "eyeRedButton"
                    iconName: "eyeRed"
                    text: qsTr("White text")
                    visible: screen.display.eyeRedVisible
                    onClicked: screen.controller.didPressEye()
                }
            }
            PlayerButton {
                id: menuButton
                width: buttonRow.buttonWidth
                night: screen.night
                objectName: "playerMenuButton"
                iconName: "more"
                text: qsTr("More")
                onClicked: {
                    screen.controller.keepControlsUp()
                    playerMenu.open()
                }

                Menu {
                    id: playerMenu
                    objectName: "playerMenu"
                    x: menuButton.width - width
                    y: -height
                    width: Math.min(screen.width - 2 * Theme.spacingSmall, Theme.playerMenuWidth)
                    margins: Theme.spacingSmall
                    Material.background: screen.night ? Theme.playerNightSurface : Theme.surface
                    Material.foreground: screen.night ? Theme.playerNight : Theme.primaryText
                    Material.accent: screen.night ? Theme.playerNight : Theme.accent
                    onClosed: screen.forceActiveFocus()

                    MenuItem {
                        objectName: "listenAgainItem"
                        text: qsTr("Listen again")
                        visible: screen.listener !== null
                        height: visible ? implicitHeight : 0
                        onTriggered: screen.listener.listen()
                    }
                    MenuItem {
                        objectName: "goToTimeItem"
                        text: qsTr("Go to time…")
                        onTriggered: screen.openGoToTime()
                    }
                    MenuItem {
                        objectName: "resetShiftItem"
                        text: qsTr("No sync shift (now %1)").arg(screen.controller.shiftText)
                        enabled: screen.controller.shift !== 0
                        onTriggered: screen.controller.resetShift()
                    }
                    Menu {
                        id: correctionMenu
                        objectName: "correctionMenu"
                        width: Math.min(screen.width - 2 * Theme.spacingSmall, Theme.playerMenuWidth)
                        title: qsTr("Frame-rate correction")
                        Material.background: screen.night ? Theme.playerNightSurface : Theme.surface
                        Material.foreground: screen.night ? Theme.playerNight : Theme.primaryText
                        Material.accent: screen.night ? Theme.playerNight : Theme.accent

                        Instantiator {
                            model: screen.controller.correctionChoices
                            delegate: MenuItem {
                                id: choice
                                required property var modelData
                                readonly property bool chosen: screen.controller.correction === modelData.kind
                                text: modelData.title
                                checkable: true
                                checked: chosen
                                onTriggered: {
                                    screen.controller.setCorrection(modelData.kind)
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
                night: screen.night
                objectName: "stopButton"
                iconName: "stop"
                text: qsTr("Stop")
                onClicked: screen.controller.didPressStop()
            }
        }
    }

    // The running marks, shown while the controls are hidden.
    PlayerIcon {
        objectName: "playerActive"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        scale: 0.5
        name: "running"
        visible: screen.controls.playerActiveVisible
    }
    PlayerIcon {
        objectName: "playerActiveRed"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        scale: 0.5
        name: "runningRed"
        visible: screen.controls.playerActiveRedVisible
    }

    // The start overlay.
    Rectangle {
        id: playStackView
        objectName: "playStackView"
        anchors.fill: parent
        color: Theme.playerBackground
        visible: screen.controls.playStackViewVisible

        MouseArea {
            // While the overlay is up, nothing below it takes taps or swipes.
            anchors.fill: parent
        }

        Column {
            anchors.centerIn: parent
            spacing: Theme.spacingExtraLarge

            PlayerStartButton {
                width: Math.min(screen.width - 2 * Theme.screenMargin, Theme.playerStartButtonWidth)
                objectName: "startWithFilmButton"
                night: screen.night
                text: qsTr("Start with the film")
                hint: qsTr("Press together with the film's first frame")
                onClicked: screen.controller.hitBigPlayMovieBegins()
            }
            PlayerStartButton {
                width: Math.min(screen.width - 2 * Theme.screenMargin, Theme.playerStartButtonWidth)
                objectName: "startAtFirstCueButton"
                night: screen.night
                text: qsTr("Start at the first subtitle")
                hint: qsTr("Show the first subtitle now")
                onClicked: screen.controller.hitBigPlay()
            }
            PlayerStartButton {
                width: Math.min(screen.width - 2 * Theme.screenMargin, Theme.playerStartButtonWidth)
                objectName: "listenButton"
                visible: screen.listener !== null
                night: screen.night
                iconName: "microphone"
                text: qsTr("Listen to the film")
                hint: qsTr("Cinecue hears the film and starts at the right moment")
                onClicked: screen.listener.listen()
            }
            PlayerStartButton {
                width: Math.min(screen.width - 2 * Theme.screenMargin, Theme.playerStartButtonWidth)
                objectName: "resumeButton"
                visible: screen.controller.resumeAvailable
                night: screen.night
                text: screen.controller.resumeText
                hint: qsTr("Continue where you stopped last time")
                onClicked: screen.controller.hitResume()
            }
        }
    }

    PlayerListenView {
        id: listenView
        anchors.fill: parent
        listener: screen.listener
        night: screen.night
        opaque: screen.controls.playStackViewVisible
    }

    // The shift, shown briefly: "+0.3 s"; and where listening locked.
    Label {
        id: briefMessage
        objectName: "briefMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: timeView.top
        anchors.bottomMargin: Theme.spacingMedium
        padding: Theme.spacingMedium
        leftPadding: Theme.spacingLarge
        rightPadding: Theme.spacingLarge
        color: screen.night ? Theme.playerNight : Theme.playerMessage
        font.pixelSize: Theme.fontSizeTitle
        opacity: 0
        visible: opacity > 0
        background: Rectangle {
            color: screen.night ? Theme.playerNightSurface : Theme.playerMessageBackground
            border.color: screen.night ? Theme.playerNightBorder : Theme.transparent
            radius: height / 2
        }
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        SequentialAnimation {
            id: briefMessageFade
            NumberAnimation { target: briefMessage; property: "opacity"; to: 1; duration: 120 }
            PauseAnimation { id: briefMessageHold; duration: 1400 }
            NumberAnimation { target: briefMessage; property: "opacity"; to: 0; duration: 600 }
        }
        function show(text: string, holdMs: int) {
            briefMessage.text = text
            briefMessageHold.duration = holdMs
            briefMessageFade.restart()
        }
    }

    PlayerGoToTime {
        id: goToTime
        night: screen.night
        controller: screen.controller
        onAboutToShow: screen.controller.keepControlsUp()
        onClosed: screen.forceActiveFocus()
    }

    Alert {
        night: screen.night
        // Escape answers with the cancel action ("Not now").
        closePolicy: Popup.CloseOnEscape
        onRejected: screen.controls.alert.choose(false)
        state: screen.controls.alert
        onClosed: screen.forceActiveFocus()
    }

    Connections {
        target: screen.controller
        function onDismissRequested() { screen.dismissed() }
        function onShiftMessage(text: string) { briefMessage.show(text, 1400) }
        function onGoToTimeRequested() { screen.openGoToTime() }
        function onFullScreenToggleRequested() {
            const window = screen.Window.window
            if (window && window.visibility === Window.FullScreen)
                window.showNormal()
            else if (window)
                window.showFullScreen()
        }
    }

    Connections {
        target: screen.listener
        function onStateChanged() {
            if (screen.listener.state === ListenController.Locked)
                briefMessage.show(screen.listener.message, 4000)
        }
    }

    Binding {
        target: screen.controller
        property: "padIdiom"
        value: Theme.isPad(screen.width, screen.height)
    }

    Component.onCompleted: {
        controller.viewDidLoad()
        reportTextArea()
        controller.viewDidAppear()
    }
    Component.onDestruction: controller.viewDidDisappear()
}
