import QtQuick
import QtTest
import Cinecue

TestCase {
    id: testCase
    name: "PlayerScreen"
    when: windowShown
    width: 844
    height: 390
    visible: true

    Component {
        id: screenComponent
        PlayerScreen {
            width: 844
            height: 390
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function createScreen(cues) {
        const controller = playerFactory.createPlayer(cues === undefined ? 5 : cues)
        const screen = createTemporaryObject(screenComponent, testCase, { controller: controller })
        verify(screen)
        screen.forceActiveFocus()
        return screen
    }

    function child(screen, name) {
        const item = findChild(screen, name)
        verify(item, name)
        return item
    }

    function listeningScreen(lockAfter, offset, microphone) {
        const controller = playerFactory.createPlayer(5)
        const listener = playerFactory.createListener(controller, lockAfter, offset, microphone)
        const screen = createTemporaryObject(screenComponent, testCase,
                                             { controller: controller, listener: listener })
        verify(screen)
        screen.forceActiveFocus()
        return screen
    }

    function test_listeningIsOfferedOnlyWithAListener() {
        verify(!child(createScreen(), "listenButton").visible)
        verify(child(listeningScreen(-1, 0, true), "listenButton").visible)
    }

    function test_listeningShowsItsTimeAndCancels() {
        const screen = listeningScreen(-1, 0, true)
        mouseClick(child(screen, "listenButton"))
        const view = child(screen, "listenView")
        verify(view.visible)
        compare(child(screen, "listenTitle").text, "Listening… 0:00")
        verify(child(screen, "listenPrivacy").text.indexOf("Nothing is recorded") === 0)
        playerFactory.hear(2)
        compare(child(screen, "listenTitle").text, "Listening… 0:02")
        // The player below waits: its keys do nothing; Escape (or Space on the focused Cancel) cancels.
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        verify(view.visible)
        verify(child(screen, "playStackView").visible)
        verify(child(screen, "listenCancel").activeFocus)
        keyClick(Qt.Key_Escape)
        verify(!view.visible)
        verify(child(screen, "playStackView").visible)
        compare(child(screen, "subtitleLabel").text, "")
    }

    function test_aLockStartsThePlayer() {
        const screen = listeningScreen(1, 4.5, true)
        mouseClick(child(screen, "listenButton"))
        playerFactory.hear(1)
        tryVerify(() => !child(screen, "playStackView").visible)
        verify(!child(screen, "listenView").visible)
        verify(child(screen, "subtitlePlayerControls").visible)
        compare(child(screen, "briefMessage").text, "Locked at 00:00:05")
        compare(child(screen, "subtitleLabel").text, "cue 2")
    }

    function test_followingIsChosenWhileListening() {
        const screen = listeningScreen(-1, 0, true)
        mouseClick(child(screen, "listenButton"))
        const toggle = child(screen, "followSwitch")
        verify(toggle.visible)
        verify(!toggle.checked)
        // Tab goes from Cancel to the choice, Space turns it on; the menu shows it chosen.
        verify(child(screen, "listenCancel").activeFocus)
        keyClick(Qt.Key_Tab)
        verify(toggle.activeFocus)
        keyClick(Qt.Key_Space)
        verify(screen.listener.follow)
        verify(toggle.checked)
        verify(child(screen, "listenView").visible)
        verify(child(screen, "followItem").checked)
        keyClick(Qt.Key_Escape)
        verify(!child(screen, "listenView").visible)
        verify(screen.listener.follow)
    }

    function test_aFollowingListeningShowsOnlyAMark() {
        const screen = listeningScreen(1, 4.5, true)
        screen.listener.follow = true
        mouseClick(child(screen, "listenButton"))
        playerFactory.hear(1)
        tryVerify(() => screen.listener.state === ListenController.Locked)
        const mark = child(screen, "followingMark")
        verify(!mark.visible)
        tryVerify(() => screen.activeFocus)

        playerFactory.fireTimers(60000) // a minute on: following listens
        compare(screen.listener.state, ListenController.Following)
        verify(mark.visible)
        compare(child(screen, "followingText").text, "Following the film")
        verify(!child(screen, "listenView").visible)
        // The player goes on meanwhile, and keeps its keys.
        keyClick(Qt.Key_Right)
        compare(child(screen, "subtitleLabel").text, "cue 3")
        verify(screen.activeFocus)
        // The film is still where the first lock found it: the player goes back there, and says so.
        playerFactory.hear(1)
        tryVerify(() => !mark.visible)
        compare(child(screen, "briefMessage").text, "Back in step at 00:00:05")
        compare(child(screen, "subtitleLabel").text, "cue 2")
        verify(screen.activeFocus)
    }

    function test_withoutAMicrophoneTheStartButtonsStillWork() {
        const screen = listeningScreen(-1, 0, false)
        mouseClick(child(screen, "listenButton"))
        verify(child(screen, "listenView").visible)
        compare(child(screen, "listenTitle").text, "No microphone found")
        mouseClick(child(screen, "listenDismiss"))
        verify(!child(screen, "listenView").visible)
        mouseClick(child(screen, "startAtFirstCueButton"))
        verify(!child(screen, "playStackView").visible)
        compare(child(screen, "subtitleLabel").text, "cue 0")
    }

    function startedScreen() {
        const screen = createScreen()
        mouseClick(child(screen, "startAtFirstCueButton"))
        return screen
    }

    function test_startOverlayTakesEveryInputUntilAStart() {
        const screen = createScreen()
        const label = child(screen, "subtitleLabel")
        verify(child(screen, "playStackView").visible)
        verify(!child(screen, "subtitlePlayerControls").visible)
        mouseDrag(screen, 700, 350, -300, 0) // beside the start buttons
        mouseClick(screen, 100, 350)
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Right)
        compare(label.text, "")
        verify(child(screen, "playStackView").visible)

        mouseClick(child(screen, "startWithFilmButton"))
        verify(!child(screen, "playStackView").visible)
        verify(child(screen, "subtitlePlayerControls").visible)
        verify(child(screen, "timeView").visible)
        verify(child(screen, "pauseButton").visible)
        verify(!child(screen, "playButton").visible)
        compare(label.text, "")
        playerFactory.advance(1.5)
        playerFactory.tick()
        compare(label.text, "cue 0")
        verify(label.visible)
        compare(child(screen, "timeLabel").text, "00:00:01")
        compare(child(screen, "totalTimeLabel").text, "00:00:10")
        verify(playerFactory.screenKeptAwake())
    }

    function test_panelButtons() {
        const screen = startedScreen()
        const label = child(screen, "subtitleLabel")
        compare(label.text, "cue 0")
        mouseClick(child(screen, "ffButton"))
        compare(label.text, "cue 1")
        compare(child(screen, "timeSlider").value, 1)
        mouseClick(child(screen, "rwButton"))
        compare(label.text, "cue 0")

        mouseClick(child(screen, "pauseButton"))
        verify(child(screen, "playButton").visible)
        verify(!child(screen, "pauseButton").visible)
        mouseClick(child(screen, "playButton"))
        verify(child(screen, "pauseButton").visible)

        const size = label.font.pixelSize
        mouseClick(child(screen, "plusButton"))
        compare(label.font.pixelSize, size + 5)
        mouseClick(child(screen, "minusButton"))
        compare(label.font.pixelSize, size)

        mouseClick(child(screen, "eyeButton"))
        compare(label.color, Qt.color("red"))
        verify(child(screen, "eyeRedButton").visible)
        verify(!child(screen, "eyeButton").visible)
        mouseClick(child(screen, "eyeRedButton"))
        compare(label.color, Qt.color("white"))
    }

    function test_stopAsksAndClosesOnOk() {
        const screen = startedScreen()
        const dismissed = createTemporaryObject(spyComponent, testCase, { target: screen, signalName: "dismissed" })
        const alert = child(screen, "alert")
        mouseClick(child(screen, "stopButton"))
        tryVerify(() => alert.opened)
        compare(alert.title, "Warning")
        mouseClick(child(alert.footer, "alertCancelButton"))
        tryVerify(() => !alert.visible)
        compare(dismissed.count, 0)

        // Escape asks, and Escape again answers "Not now": playback goes on.
        keyClick(Qt.Key_Escape)
        tryVerify(() => alert.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !alert.visible)
        compare(dismissed.count, 0)
        verify(child(screen, "pauseButton").visible)

        keyClick(Qt.Key_Escape)
        tryVerify(() => alert.opened)
        mouseClick(child(alert.footer, "alertDefaultButton"))
        compare(dismissed.count, 1)
    }

    function test_pointerHidesWithTheControls() {
        const screen = startedScreen()
        const area = child(screen, "pointerArea")
        compare(area.cursorShape, Qt.ArrowCursor)
        playerFactory.fireTimers(20000)
        compare(area.cursorShape, Qt.BlankCursor)
        mouseMove(screen, 300, 120)
        mouseMove(screen, 320, 130)
        compare(area.cursorShape, Qt.ArrowCursor)
        // It goes again with the controls' next fade.
        mouseClick(screen, 400, 100)
        compare(area.cursorShape, Qt.ArrowCursor)
        mouseClick(screen, 400, 100)
        compare(area.cursorShape, Qt.BlankCursor)
    }

    function test_panelFitsANarrowWindow() {
        const controller = playerFactory.createPlayer(5)
        const screen = createTemporaryObject(screenComponent, testCase, { controller: controller, width: 390, height: 844 })
        mouseClick(child(screen, "startAtFirstCueButton"))
        const first = child(screen, "rwButton").mapToItem(screen, 0, 0)
        const stop = child(screen, "stopButton")
        const last = stop.mapToItem(screen, stop.width, 0)
        // Clear of the window's edges, and each nudge's label inside its outline.
        verify(first.x >= Theme.spacing, "rewind starts at " + first.x)
        verify(last.x <= screen.width - Theme.spacing, "stop ends at " + last.x)
        for (const name of ["nudgeEarlierButton", "nudgeLaterButton"]) {
            const nudge = child(screen, name)
            verify(nudge.contentItem.implicitWidth <= nudge.background.width,
                   name + ": label " + nudge.contentItem.implicitWidth + " in " + nudge.background.width)
            verify(nudge.background.width <= nudge.width)
        }
        mouseClick(stop)
        tryVerify(() => child(screen, "alert").opened)
    }

    function test_theStopQuestionAnswersTheKeyboard_data() {
        return [
            { tag: "Return closes", keys: [Qt.Key_Return], closed: true },
            { tag: "Enter closes", keys: [Qt.Key_Enter], closed: true },
            { tag: "Space on OK closes", keys: [Qt.Key_Space], closed: true },
            { tag: "Tab, Space: not now", keys: [Qt.Key_Tab, Qt.Key_Space], closed: false },
            { tag: "Escape: not now", keys: [Qt.Key_Escape], closed: false },
        ]
    }

    function test_theStopQuestionAnswersTheKeyboard(data) {
        const screen = startedScreen()
        const dismissed = createTemporaryObject(spyComponent, testCase, { target: screen, signalName: "dismissed" })
        const alert = child(screen, "alert")
        keyClick(Qt.Key_Escape)
        tryVerify(() => alert.opened)
        for (const key of data.keys)
            keyClick(key)
        tryVerify(() => !alert.visible)
        compare(dismissed.count, data.closed ? 1 : 0)
        if (!data.closed) {
            // The player has the keys again.
            verify(child(screen, "pauseButton").visible)
            keyClick(Qt.Key_Space)
            verify(child(screen, "playButton").visible)
        }
    }

    function test_theEndOfTheFilmWaitsForThePersonsWord() {
        const screen = createScreen(3)
        const dismissed = createTemporaryObject(spyComponent, testCase, { target: screen, signalName: "dismissed" })
        mouseClick(child(screen, "startAtFirstCueButton"))
        const alert = child(screen, "alert")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(child(screen, "subtitleLabel").text, "cue 2")
        keyClick(Qt.Key_Right) // from the last cue, the next step ends the film
        verify(child(screen, "playButton").visible) // ended: nothing runs
        tryVerify(() => alert.opened)
        compare(alert.title, "The film has ended")
        compare(child(alert.footer, "alertDefaultButton").text, "Close")
        compare(child(alert.footer, "alertCancelButton").text, "Stay")
        verify(child(screen, "subtitlePlayerControls").visible)
        compare(dismissed.count, 0)

        keyClick(Qt.Key_Escape) // "Stay"
        tryVerify(() => !alert.visible)
        compare(dismissed.count, 0)
        verify(child(screen, "subtitlePlayerControls").visible)
        keyClick(Qt.Key_Left) // plays again from the cue before
        verify(child(screen, "pauseButton").visible)
        compare(child(screen, "subtitleLabel").text, "cue 1")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        tryVerify(() => alert.opened)
        keyClick(Qt.Key_Return) // "Close"
        compare(dismissed.count, 1)
    }

    function test_listeningsMessagesAnswerTheKeyboard_data() {
        return [
            { tag: "Return", key: Qt.Key_Return },
            { tag: "Enter", key: Qt.Key_Enter },
            { tag: "Space", key: Qt.Key_Space },
            { tag: "Escape", key: Qt.Key_Escape },
        ]
    }

    function test_listeningsMessagesAnswerTheKeyboard(data) {
        const screen = listeningScreen(-1, 0, false)
        mouseClick(child(screen, "listenButton"))
        const view = child(screen, "listenView")
        verify(view.visible)
        compare(child(screen, "listenTitle").text, "No microphone found")
        tryVerify(() => child(screen, "listenDismiss").activeFocus)
        keyClick(data.key)
        verify(!view.visible)
        // The start overlay has the keys again: nothing starts but by its buttons.
        verify(child(screen, "playStackView").visible)
        mouseClick(child(screen, "startAtFirstCueButton"))
        keyClick(Qt.Key_Right)
        compare(child(screen, "subtitleLabel").text, "cue 1")
    }

    function test_listeningOnceTheFilmRunsSpeaksOfTheMenu() {
        const screen = listeningScreen(-1, 0, false)
        mouseClick(child(screen, "startAtFirstCueButton"))
        const item = child(screen, "listenAgainItem")
        compare(item.text, "Listen to the film") // nobody has listened yet
        screen.listener.listen()
        const view = child(screen, "listenView")
        verify(view.visible)
        const detail = child(screen, "listenDetail").text
        verify(detail.indexOf("start button") < 0, detail)
        verify(detail.indexOf("“Listen again”") >= 0, detail)
        compare(item.text, "Listen again")
        keyClick(Qt.Key_Return)
        verify(!view.visible)
        verify(child(screen, "pauseButton").visible)
    }

    function test_keys() {
        const screen = startedScreen()
        const label = child(screen, "subtitleLabel")
        keyClick(Qt.Key_Space)
        verify(child(screen, "playButton").visible)
        keyClick(Qt.Key_Space)
        verify(child(screen, "pauseButton").visible)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(label.text, "cue 2")
        keyClick(Qt.Key_Left)
        compare(label.text, "cue 1")
        const y = label.y
        keyClick(Qt.Key_Down)
        compare(label.y, y + 50)
        keyClick(Qt.Key_Up)
        compare(label.y, y)
        const size = label.font.pixelSize
        keyClick(Qt.Key_Plus, Qt.NoModifier)
        compare(label.font.pixelSize, size + 5)
    }

    function test_swipesMoveByCuesAndText() {
        const screen = startedScreen()
        const label = child(screen, "subtitleLabel")
        mouseDrag(screen, 600, 150, -250, 0)
        compare(label.text, "cue 1")
        mouseDrag(screen, 200, 150, 250, 0)
        compare(label.text, "cue 0")
        const y = label.y
        mouseDrag(screen, 400, 60, 0, 150)
        compare(label.y, y + 50)
        mouseDrag(screen, 400, 250, 0, -150)
        compare(label.y, y)
    }

    function test_swipesStartingOnAControlStillSwipe() {
        const screen = startedScreen()
        const label = child(screen, "subtitleLabel")
        mouseDrag(child(screen, "ffButton"), 40, 20, -250, 0)
        compare(label.text, "cue 1")
        mouseDrag(child(screen, "stopButton"), 30, 20, -300, 0)
        compare(label.text, "cue 2")
        verify(!child(screen, "alert").visible) // the stop button was not clicked
        mouseDrag(child(screen, "rwButton"), 10, 20, 250, 0)
        compare(label.text, "cue 1")
        mouseDrag(child(screen, "pauseButton"), 5, 20, -200, -10)
        compare(label.text, "cue 2")
        verify(child(screen, "pauseButton").visible) // still playing: pause was not clicked
        keyClick(Qt.Key_Down)
        const y = label.y
        const size = label.font.pixelSize
        mouseDrag(child(screen, "plusButton"), 20, 20, 5, -150)
        compare(label.y, y - 50)
        compare(label.font.pixelSize, size) // plus was not clicked
        // A tap on a button is still that button's tap.
        mouseClick(child(screen, "ffButton"))
        compare(label.text, "cue 3")
    }

    function test_eachCueShownIsAnnouncedToScreenReaders() {
        const screen = createScreen()
        const label = child(screen, "subtitleLabel")
        // Each change of the accessible name reaches screen readers as a name-change event.
        const announced = []
        label.Accessible.nameChanged.connect(() => { // qmllint disable
            if (label.Accessible.name !== "")
                announced.push(label.Accessible.name)
        })
        mouseClick(child(screen, "startAtFirstCueButton"))
        compare(label.Accessible.role, Accessible.StaticText)
        compare(label.Accessible.name, "cue 0")
        mouseClick(child(screen, "ffButton"))
        compare(label.Accessible.name, "cue 1")
        mouseClick(child(screen, "rwButton"))
        mouseClick(child(screen, "rwButton")) // cue 0 again, from its start
        compare(label.Accessible.name, "cue 0")
        compare(announced.join("|"), "cue 0|cue 1|cue 0|cue 0")
    }

    function test_tapsToggleAndDispatchToTheNearestControl() {
        const screen = startedScreen()
        const panel = child(screen, "subtitlePlayerControls")
        const label = child(screen, "subtitleLabel")
        // Above the panel: the first tap marks the controls active, the next fades them.
        mouseClick(screen, 400, 100)
        compare(screen.controls.panelOpacity, 1)
        mouseClick(screen, 400, 100)
        compare(screen.controls.panelOpacity, 0)
        tryCompare(panel, "opacity", 0, 2000)
        verify(child(screen, "playerActive").visible)
        // A faded panel takes no taps of its own: the tap brings the controls back.
        mouseClick(child(screen, "ffButton"))
        compare(label.text, "cue 0")
        compare(panel.opacity, 1)
        verify(!child(screen, "playerActive").visible)

        // Empty panel space just right of fast-forward goes to fast-forward.
        const ff = child(screen, "ffButton")
        const p = ff.mapToItem(screen, ff.width + 3, ff.height / 2)
        mouseClick(screen, p.x, p.y)
        compare(label.text, "cue 1")
    }

    function test_controlsFadeAfterTheCountdown() {
        const screen = startedScreen()
        const panel = child(screen, "subtitlePlayerControls")
        playerFactory.fireTimers(20000)
        tryCompare(panel, "opacity", 0, 2000)
        compare(child(screen, "timeView").opacity, 0)
        verify(child(screen, "playerActive").visible)
        verify(!child(screen, "playerActiveRed").visible)

        // Faded out, the time strip draws nothing new as the clock runs; it is up to date as it shows.
        const time = child(screen, "timeLabel")
        const slider = child(screen, "timeSlider")
        const shownTime = time.text
        const shownCue = slider.value
        playerFactory.advance(5)
        playerFactory.tick()
        compare(time.text, shownTime)
        compare(slider.value, shownCue)
        mouseClick(screen, 400, 100)
        compare(time.text, screen.controls.timeText)
        verify(time.text !== shownTime)
        compare(slider.value, screen.controls.sliderValue)
        verify(slider.value !== shownCue)
    }

    function test_sliderJumpsWithoutTapping() {
        const screen = startedScreen()
        const label = child(screen, "subtitleLabel")
        const slider = child(screen, "timeSlider")
        mouseDrag(slider, 5, slider.height / 2, slider.width * 0.7, 0)
        verify(label.text !== "cue 0")
        // Dragging the slider neither faded the controls nor counted as a swipe back.
        compare(screen.controls.panelOpacity, 1)
        // Once the drag ends the slider shows the cue number again and follows the clock.
        const cue = screen.controls.sliderValue
        compare(slider.value, cue)
        compare(label.text, "cue " + cue)
        playerFactory.advance(2.5)
        playerFactory.tick()
        compare(label.text, "cue " + (cue + 1))
        compare(slider.value, cue + 1)
    }

    /** How many pixels of `item`, as the window draws `screen`, are not the black background. */
    function drawnPixels(screen, item) {
        // grabImage() crops by an item's position in its parent: grab the whole screen, at the
        // window's origin, and look at the item's part of it.
        const image = grabImage(screen)
        const from = item.mapToItem(screen, 0, 0)
        const to = item.mapToItem(screen, item.width, item.height)
        let count = 0
        for (let x = Math.floor(from.x); x < Math.ceil(to.x); ++x) {
            for (let y = Math.floor(from.y); y < Math.ceil(to.y); ++y) {
                const c = image.pixel(x, y)
                if (c.r + c.g + c.b > 0.1)
                    ++count
            }
        }
        return count
    }

    // Run in a real window on OpenGL too (qmltests_player_opengl), where the renderer differs.
    function test_everyControlSymbolIsDrawn() {
        const screen = startedScreen()
        const names = ["rwButton", "pauseButton", "ffButton", "plusButton", "minusButton", "eyeButton", "stopButton",
                       "nudgeEarlierButton", "nudgeLaterButton", "playerMenuButton"]
        for (const name of names) // qmllint disable type
            verify(drawnPixels(screen, child(screen, name)) > 20, name)
        mouseClick(child(screen, "pauseButton"))
        verify(drawnPixels(screen, child(screen, "playButton")) > 20, "playButton")
        mouseClick(child(screen, "eyeButton"))
        verify(drawnPixels(screen, child(screen, "eyeRedButton")) > 20, "eyeRedButton")
        mouseClick(child(screen, "eyeRedButton"))

        playerFactory.fireTimers(20000) // the controls fade, the running mark shows
        const mark = child(screen, "playerActive")
        tryVerify(() => mark.visible)
        tryCompare(child(screen, "subtitlePlayerControls"), "opacity", 0, 2000)
        verify(drawnPixels(screen, mark) > 5, "playerActive")
    }

    function test_shiftButtonsAndKeys() {
        const screen = startedScreen()
        const message = child(screen, "briefMessage")
        mouseClick(child(screen, "nudgeLaterButton"))
        compare(screen.controller.shift, 0.1)
        tryVerify(() => message.visible)
        compare(message.text, "+0.1 s")
        keyClick(Qt.Key_BraceLeft) // a second earlier
        compare(screen.controller.shift, -0.9)
        compare(message.text, "\u22120.9 s")
        // A long press: a whole second, and no tenth besides.
        const earlier = child(screen, "nudgeEarlierButton")
        mousePress(earlier)
        tryCompare(screen.controller, "shift", -1.9, 3000)
        mouseRelease(earlier)
        compare(screen.controller.shift, -1.9)
        keyClick(Qt.Key_0)
        compare(screen.controller.shift, 0)
    }

    function test_goToTimeEntry() {
        const screen = startedScreen()
        const label = child(screen, "subtitleLabel")
        keyClick(Qt.Key_G)
        const entry = child(screen, "goToTimeEntry")
        tryVerify(() => entry.opened)
        const field = child(entry.contentItem, "goToTimeField")
        compare(field.text, "00:00:01") // cue 0 starts at 1 s
        field.selectAll()
        keyClick(Qt.Key_A) // no letters go in
        compare(field.text, "00:00:01")
        field.text = "7"
        keyClick(Qt.Key_Return)
        tryVerify(() => !entry.visible)
        compare(label.text, "cue 3")
        verify(child(screen, "pauseButton").visible) // still running
    }

    function test_goToTimeAnswersTheKeyboard() {
        const screen = startedScreen()
        const label = child(screen, "subtitleLabel")
        const entry = child(screen, "goToTimeEntry")
        keyClick(Qt.Key_G)
        tryVerify(() => entry.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !entry.visible)
        compare(label.text, "cue 0")

        // Tab from the field to "Cancel", on to "Go"; Space presses the one reached.
        keyClick(Qt.Key_G)
        tryVerify(() => entry.opened)
        const field = child(entry.contentItem, "goToTimeField")
        tryVerify(() => field.activeFocus)
        field.text = "7"
        keyClick(Qt.Key_Tab)
        verify(child(entry.contentItem, "goToTimeCancel").activeFocus)
        keyClick(Qt.Key_Tab)
        verify(child(entry.contentItem, "goToTimeGo").activeFocus)
        keyClick(Qt.Key_Space)
        tryVerify(() => !entry.visible)
        compare(label.text, "cue 3")
        // And the player has the keys again.
        keyClick(Qt.Key_Left)
        compare(label.text, "cue 2")
    }

    function test_goToTimeAtNightIsRedOnBlack() {
        const screen = startedScreen()
        mouseClick(child(screen, "eyeButton"))
        verify(screen.night)
        keyClick(Qt.Key_G)
        const entry = child(screen, "goToTimeEntry")
        tryVerify(() => entry.opened)
        const field = child(entry.contentItem, "goToTimeField")
        // The chosen time is not white on a bright block, and the instruction is as red as the title.
        verify(!Qt.colorEqual(field.selectedTextColor, "white"))
        compare(field.selectedTextColor, Theme.playerNightRed)
        compare(field.selectionColor, Theme.playerNightBorder)
        compare(child(entry.contentItem, "goToTimeInstruction").color, Theme.playerNight)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !entry.visible)
    }

    function test_correctionMenu() {
        const screen = startedScreen()
        mouseClick(child(screen, "playerMenuButton"))
        const menu = child(screen, "playerMenu")
        tryVerify(() => menu.opened)
        const choices = screen.controller.correctionChoices
        compare(choices.length, 7)
        screen.controller.setCorrection(choices[1].kind)
        compare(screen.controller.correction, choices[1].kind)
        menu.close()
    }

    function test_nightModeDrawsThePlayerInRed() {
        const screen = startedScreen()
        const time = child(screen, "timeLabel")
        compare(time.color, Theme.playerControl)
        mouseClick(child(screen, "eyeButton"))
        verify(screen.night)
        compare(time.color, Theme.playerNight)
        compare(child(screen, "totalTimeLabel").color, Theme.playerNight)
        mouseClick(child(screen, "eyeRedButton"))
        compare(time.color, Theme.playerControl)
    }
}
