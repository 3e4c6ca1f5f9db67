import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Cinecue

TestCase {
    id: testCase
    name: "Alert"
    when: windowShown
    width: 390
    height: 844
    visible: true

    Component {
        id: screenComponent
        Item {
            id: screen
            property alias alert: alert
            property alias field: field
            required property AlertState alertState
            width: 390
            height: 844
            TextField {
                id: field
            }
            Alert {
                id: alert
                state: screen.alertState
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function createAlert() {
        const state = uiFactory.createAlertState()
        const screen = createTemporaryObject(screenComponent, testCase, { alertState: state })
        verify(screen)
        const chosen = createTemporaryObject(spyComponent, testCase, { target: state, signalName: "actionChosen" })
        return { state: state, alert: screen.alert, chosen: chosen }
    }

    function button(alert, name) {
        const item = findChild(alert.footer, name)
        verify(item, name)
        return item
    }

    function centreX(item) {
        return item.mapToItem(testCase, item.width / 2, 0).x
    }

    function test_theAppsStyleIsMaterialDark() {
        const alert = createAlert().alert
        compare(uiFactory.styleName(), "Material")
        verify(alert.Material.theme === Material.Dark)
        verify(Qt.colorEqual(alert.Material.accent, Theme.accent))
    }

    function test_aFailureHasOneOkButton() {
        const t = createAlert()
        verify(!t.alert.visible)
        t.state.show("The subtitles could not be downloaded.", "Download failed")
        tryVerify(() => t.alert.opened)
        compare(t.alert.title, "Download failed")
        verify(t.alert.header.visible)
        compare(findChild(t.alert.contentItem, "alertMessage").text, "The subtitles could not be downloaded.")
        const ok = button(t.alert, "alertDefaultButton")
        compare(ok.text, "OK")
        verify(ok.contentItem.font.bold)
        verify(!button(t.alert, "alertCancelButton").visible)
        // The one action sits in the middle of the card, and the card in the middle of its screen.
        waitForItemPolished(ok.parent)
        fuzzyCompare(centreX(ok), centreX(t.alert.background), 1)
        fuzzyCompare(centreX(t.alert.background), testCase.width / 2, 1)

        mouseClick(ok)
        compare(t.chosen.count, 1)
        compare(t.chosen.signalArguments[0][0], true)
        verify(!t.state.visible)
        tryVerify(() => !t.alert.visible)
    }

    function test_aQuestionHasTwoActions_data() {
        return [
            { tag: "cancel", button: "alertCancelButton", defaultAction: false },
            { tag: "default", button: "alertDefaultButton", defaultAction: true },
        ]
    }

    function test_aQuestionHasTwoActions(data) {
        const t = createAlert()
        t.state.show("Love Cinecue?", "", 2, "Not now", "Rate now")
        tryVerify(() => t.alert.opened)
        verify(!t.alert.header.visible)
        const cancel = button(t.alert, "alertCancelButton")
        const ok = button(t.alert, "alertDefaultButton")
        verify(cancel.visible)
        compare(cancel.text, "Not now")
        verify(!cancel.contentItem.font.bold)
        compare(ok.text, "Rate now")
        waitForItemPolished(ok.parent)
        verify(centreX(cancel) < centreX(ok))

        mouseClick(button(t.alert, data.button))
        compare(t.chosen.count, 1)
        compare(t.chosen.signalArguments[0][0], data.defaultAction)
        tryVerify(() => !t.alert.visible)
    }

    // Return and Enter give the default action, Escape the cancel action, Space the focused one
    // (the default action when the alert opens); Tab and Shift+Tab move between the two.
    function test_keysAnswerTheAlert_data() {
        return [
            { tag: "Return", keys: [Qt.Key_Return], defaultAction: true },
            { tag: "Enter", keys: [Qt.Key_Enter], defaultAction: true },
            { tag: "Space", keys: [Qt.Key_Space], defaultAction: true },
            { tag: "Escape", keys: [Qt.Key_Escape], defaultAction: false },
            { tag: "Tab, Space", keys: [Qt.Key_Tab, Qt.Key_Space], defaultAction: false },
            { tag: "Shift+Tab, Space", keys: [Qt.Key_Backtab, Qt.Key_Space], defaultAction: false },
            { tag: "Tab twice, Space", keys: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Space], defaultAction: true },
            { tag: "Tab, Return", keys: [Qt.Key_Tab, Qt.Key_Return], defaultAction: true },
            { tag: "a letter, then Return", keys: [Qt.Key_A, Qt.Key_Return], defaultAction: true },
        ]
    }

    function test_keysAnswerTheAlert(data) {
        const t = createAlert()
        t.state.show("Are you sure?", "Warning", 0, "Not now", "OK")
        tryVerify(() => t.alert.opened)
        for (const key of data.keys)
            keyClick(key)
        compare(t.chosen.count, 1)
        compare(t.chosen.signalArguments[0][0], data.defaultAction)
        tryVerify(() => !t.alert.visible)
    }

    function test_theFocusedActionIsRinged() {
        const t = createAlert()
        t.state.show("Are you sure?", "Warning", 0, "Not now", "OK")
        tryVerify(() => t.alert.opened)
        const cancel = button(t.alert, "alertCancelButton")
        const ok = button(t.alert, "alertDefaultButton")
        tryVerify(() => ok.activeFocus)
        verify(ok.background.border.width > 0)
        compare(cancel.background.border.width, 0)
        keyClick(Qt.Key_Tab)
        verify(cancel.activeFocus)
        verify(cancel.background.border.width > 0)
        compare(ok.background.border.width, 0)
        // Opened again, the alert starts on its default action.
        keyClick(Qt.Key_Escape)
        tryVerify(() => !t.alert.visible)
        t.state.show("Are you sure?", "Warning", 0, "Not now", "OK")
        tryVerify(() => t.alert.opened)
        tryVerify(() => ok.activeFocus)
    }

    function test_theKeyboardGoesBackWhereItWas() {
        const state = uiFactory.createAlertState()
        const screen = createTemporaryObject(screenComponent, testCase, { alertState: state })
        screen.field.forceActiveFocus()
        state.show("Are you sure?", "Warning", 0, "Not now", "OK")
        tryVerify(() => screen.alert.opened)
        verify(!screen.field.activeFocus)
        keyClick(Qt.Key_Return)
        tryVerify(() => !screen.alert.visible)
        tryVerify(() => screen.field.activeFocus)
        keyClick(Qt.Key_A)
        compare(screen.field.text, "a")
    }

    function test_aSingleActionAnswersEscapeAndTabStaysOnIt() {
        const t = createAlert()
        t.state.show("Check the connection to the internet.", "Search problem")
        tryVerify(() => t.alert.opened)
        const ok = button(t.alert, "alertDefaultButton")
        tryVerify(() => ok.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(ok.activeFocus)
        compare(t.chosen.count, 0)
        keyClick(Qt.Key_Escape)
        compare(t.chosen.count, 1)
        compare(t.chosen.signalArguments[0][0], true)
        tryVerify(() => !t.alert.visible)
    }

    function test_theOwnerOpensAndCloses() {
        const t = createAlert()
        t.state.show("Are you sure?", "Warning")
        tryVerify(() => t.alert.opened)
        t.state.close()
        tryVerify(() => !t.alert.visible)
        compare(t.chosen.count, 0)
    }

    function test_anAlertAlreadyUpShowsWhenDrawn() {
        const state = uiFactory.createAlertState()
        state.show("Are you sure?", "Warning")
        const screen = createTemporaryObject(screenComponent, testCase, { alertState: state })
        tryVerify(() => screen.alert.opened)
        compare(screen.alert.title, "Warning")
    }

    Component {
        id: noticeComponent
        Item {
            property alias notice: notice
            width: 390
            height: 844
            SearchNotice {
                id: notice
            }
        }
    }

    // The search's notice answers the keyboard as the alerts do: Return searches anyway, Escape
    // cancels, Tab moves to the next action and Space presses it.
    function test_theSearchNoticeAnswersTheKeyboard_data() {
        return [
            { tag: "Return", keys: [Qt.Key_Return], action: SearchController.SearchAnyway },
            { tag: "Enter", keys: [Qt.Key_Enter], action: SearchController.SearchAnyway },
            { tag: "Escape", keys: [Qt.Key_Escape], action: SearchController.CancelNotice },
            { tag: "Tab, Space", keys: [Qt.Key_Tab, Qt.Key_Space], action: SearchController.CancelNotice },
            { tag: "Tab twice, Space", keys: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Space], action: SearchController.MoreInfo },
            { tag: "Shift+Tab, Space", keys: [Qt.Key_Backtab, Qt.Key_Space], action: SearchController.MoreInfo },
        ]
    }

    function test_theSearchNoticeAnswersTheKeyboard(data) {
        const screen = createTemporaryObject(noticeComponent, testCase)
        const chosen = createTemporaryObject(spyComponent, testCase, { target: screen.notice, signalName: "chosen" })
        screen.notice.open()
        tryVerify(() => screen.notice.opened)
        for (const key of data.keys)
            keyClick(key)
        compare(chosen.count, 1)
        compare(chosen.signalArguments[0][0], data.action)
    }
}
