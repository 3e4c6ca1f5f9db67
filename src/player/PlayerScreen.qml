pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import Cinecue

// The subtitle player: all black, the cue text on top, the control panel and time strip at the
// bottom (PlayerTimeStrip, PlayerControlPanel), the start overlay (PlayerStartOverlay) until playback
// starts. The behaviour is the controller's. It draws no background of its own: its window's colour
// is the player's black (PlayerWindow).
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

    /** The player has closed itself; whoever showed it takes it away. */
    signal dismissed()

    focus: true
    Keys.onPressed: (event) => {
        if (listenView.visible) {
            // Listening answers as an alert does; the player waits meanwhile.
            listenView.answerKey(event)
            return
        }
        if (screen.controller.handleKey(event.key, event.text))
            event.accepted = true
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

    /** The mouse pointer is hidden: it goes with the controls and comes back when the mouse moves. */
    property bool pointerHidden: false
    readonly property bool controlsFaded: !screen.controls.panelHidden && screen.controls.panelOpacity === 0
    readonly property bool controlsShowing: !screen.controls.panelHidden && screen.controls.panelOpacity > 0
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
        screen.controller.tapScreen(panel.mapFromItem(null, scenePoint.x, scenePoint.y), panel.controlFrames())
    }

    // Swipes anywhere, also those that start on a control (the drag takes the press away from it,
    // so the control is not clicked), except on the time slider, whose drag only moves the slider.
    DragHandler {
        id: swipes
        target: null
        enabled: !timeView.sliderPressed && !screen.controls.alert.visible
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

    PlayerTimeStrip {
        id: timeView
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: panel.top
        anchors.leftMargin: Theme.spacingLarge
        anchors.rightMargin: Theme.spacingLarge
        controller: screen.controller
        night: screen.night
    }

    PlayerControlPanel {
        id: panel
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        controller: screen.controller
        listener: screen.listener
        night: screen.night
        onGoToTimeChosen: screen.openGoToTime()
        onMenuClosed: screen.forceActiveFocus()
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

    // A following listening runs: the microphone is on, which a small mark says. It keeps clear of
    // the cue text: in the bottom corner across from the running mark, above the time strip while
    // the controls show.
    Row {
        objectName: "followingMark"
        anchors.left: parent.left
        anchors.bottom: screen.controlsShowing ? timeView.top : parent.bottom
        anchors.margins: Theme.spacing
        spacing: Theme.spacingSmall
        visible: screen.listener !== null && screen.listener.state === ListenController.Following
        // The night colours are dim already.
        opacity: screen.night ? 1 : 0.7
        PlayerIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "microphone"
            night: screen.night
            implicitWidth: 14
            implicitHeight: 14
        }
        Label {
            objectName: "followingText"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Following the film")
            color: screen.night ? Theme.playerNightDim : Theme.secondaryText
            font.pixelSize: Theme.fontSizeCaption
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    PlayerStartOverlay {
        anchors.fill: parent
        controller: screen.controller
        listener: screen.listener
        night: screen.night
    }

    PlayerListenView {
        id: listenView
        anchors.fill: parent
        listener: screen.listener
        night: screen.night
        opaque: screen.controls.playStackViewVisible
        // Once the panel has gone (and the window has moved the focus), the keys come back here.
        property bool wasUp: false
        onVisibleChanged: {
            if (visible) {
                wasUp = true
            } else if (wasUp) {
                wasUp = false
                refocus.restart()
            }
        }
    }
    Timer {
        id: refocus
        interval: 0
        onTriggered: screen.forceActiveFocus()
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
