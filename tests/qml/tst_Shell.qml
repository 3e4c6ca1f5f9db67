import QtQuick
import QtQuick.Controls
import QtTest
import Cinecue

TestCase {
    id: testCase
    name: "Shell"
    when: windowShown
    width: 390
    height: 844
    visible: true

    Component {
        id: tabsComponent
        MainTabsScreen {
            width: 390
            height: 844
        }
    }

    Component {
        id: labelComponent
        HintLabelScreen {}
    }

    function child(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    function createTabs(controller) {
        const screen = createTemporaryObject(tabsComponent, testCase, { controller: controller })
        verify(screen)
        return screen
    }

    function openSettings(screen) {
        const tab = child(screen, "searchTab")
        mouseClick(child(tab, "settingsButton"))
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 2)
        return tab
    }

    function test_selectedIndexAndTabBarFollowEachOther() {
        const controller = shellFactory.createTabController()
        const screen = createTabs(controller)
        const search = child(screen, "searchTab")
        const library = child(screen, "libraryTab")
        const bar = child(screen, "mainTabBar")
        verify(search.visible)
        verify(!library.visible)

        controller.selectedIndex = 1
        verify(library.visible)
        verify(!search.visible)
        compare(bar.currentIndex, 1)
        controller.selectedIndex = 0
        verify(search.visible)
        verify(!library.visible)
        compare(bar.currentIndex, 0)

        mouseClick(child(screen, "libraryTabButton"))
        compare(controller.selectedIndex, 1)
        verify(library.visible)
        mouseClick(child(screen, "searchTabButton"))
        compare(controller.selectedIndex, 0)
        verify(search.visible)

        // A tap does not cut the bar loose from the controller.
        controller.selectedIndex = 1
        compare(bar.currentIndex, 1)
        verify(library.visible)
    }

    function test_aControllerOnTheLibraryOpensTheLibrary() {
        const controller = shellFactory.createTabController()
        controller.selectedIndex = 1
        const screen = createTabs(controller)
        verify(child(screen, "libraryTab").visible)
        compare(child(screen, "mainTabBar").currentIndex, 1)
    }

    function test_eachTabHasItsTitleAndSettingsButton() {
        const screen = createTabs(shellFactory.createTabController())
        const search = child(screen, "searchTab")
        const library = child(screen, "libraryTab")
        compare(child(search, "barTitle").text, "Search")
        compare(child(library, "barTitle").text, "Library")
        verify(child(search, "settingsButton").visible)
        verify(!child(search, "backButton").visible)
        compare(child(screen, "searchHint").text, "Search films and series")
    }

    function test_settingsListHasFourRowsToTheEdges() {
        const screen = createTabs(shellFactory.createTabController())
        const tab = openSettings(screen)
        compare(child(tab, "barTitle").text, "Settings")
        verify(child(tab, "backButton").visible)
        verify(!child(tab, "settingsButton").visible)

        const rows = child(tab.stack.currentItem, "settingsRows")
        const titles = ["Search languages", "Import encoding", "Subtitle service", "Sign in to OpenSubtitles", "About Cinecue"]
        compare(rows.children.length, titles.length)
        for (let i = 0; i < titles.length; ++i) {
            const row = rows.children[i]
            compare(row.text, titles[i])
            compare(row.height, 44)
            compare(row.mapToItem(screen, 0, 0).x, 0)
            compare(row.width, screen.width)
            compare(row.y, 44 * i)
        }

        mouseClick(child(tab, "backButton"))
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 1)
        compare(child(tab, "barTitle").text, "Search")
    }

    function test_settingsRowsOpenTheirScreens_data() {
        return [
            { tag: "languages", row: "languagesRow", title: "Search languages" },
            { tag: "encoding", row: "encodingRow", title: "Import encoding" },
            { tag: "subtitle service", row: "subtitleServiceRow", title: "Subtitle service" },
            { tag: "sign-in", row: "signInRow", title: "Sign in to OpenSubtitles" },
            { tag: "about", row: "aboutRow", title: "About Cinecue" },
        ]
    }
    function test_settingsRowsOpenTheirScreens(data) {
        const screen = createTabs(shellFactory.createTabController())
        const tab = openSettings(screen)
        gc() // the settings list's controller belongs to the screen and lives as long as it
        mouseClick(child(tab.stack.currentItem, data.row))
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 3)
        const page = tab.stack.currentItem
        compare(page.title, data.title)
        compare(child(tab, "barTitle").text, data.title)
        if (data.row === "signInRow") {
            // With the REST API (the default) an account is optional: name and password, the
            // password never shown.
            verify(page.controller.accountAvailable)
            verify(child(page, "loginText").text.indexOf("Searching needs no account") >= 0)
            verify(child(page, "userNameField").visible)
            compare(child(page, "passwordField").echoMode, TextInput.Password)
            verify(!child(page, "signInButton").enabled)
        } else if (data.row === "subtitleServiceRow") {
            // A fresh profile uses the REST API; choosing the classic interface is kept at once.
            verify(child(page, "restProvider").checked)
            verify(child(page, "apiKeySection").visible)
            mouseClick(child(page, "xmlRpcProvider"))
            verify(!page.controller.restProvider)
            verify(!child(page, "apiKeySection").visible, "the classic interface needs no key")
            mouseClick(child(page, "restProvider"))
            verify(page.controller.restProvider)
            verify(child(page, "apiKeySection").visible)
            compare(child(page, "apiKeyField").echoMode, TextInput.Password)
        } else if (data.row === "aboutRow") {
            verify(page.controller)
            compare(child(page, "deviceLabel").text, "Cinecue")
            verify(/^Cinecue \d+\.\d+/.test(child(page, "versionLine").text), child(page, "versionLine").text)
            verify(child(page, "licenceLine").text.indexOf("GNU General Public License") >= 0)
            verify(child(page, "privacyLine").text.indexOf("stay on this device") >= 0)
        } else if (data.row === "encodingRow") {
            verify(page.controller)
            tryCompare(child(page, "encodingList"), "count", 148)
        } else if (data.row === "languagesRow") {
            verify(page.controller)
            const list = child(page, "languageList")
            compare(list.count, 30)
            tryVerify(() => list.itemAtIndex(0))
            compare(child(list.itemAtIndex(0), "flag").source.toString(), "qrc:/flags/United_Kingdom.png")
            tryCompare(child(list.itemAtIndex(0), "flag"), "status", Image.Ready)
        } else {
            fail("no check for the row " + data.row)
        }
    }

    function test_pushedScreensGoBackByKeyboard_data() {
        return [
            { tag: "Escape", key: Qt.Key_Escape, modifiers: Qt.NoModifier },
            { tag: "Alt+Left", key: Qt.Key_Left, modifiers: Qt.AltModifier },
            { tag: "Backspace", key: Qt.Key_Backspace, modifiers: Qt.NoModifier },
        ]
    }
    function test_pushedScreensGoBackByKeyboard(data) {
        const screen = createTabs(shellFactory.createTabController())
        const tab = openSettings(screen)
        mouseClick(child(tab.stack.currentItem, "subtitleServiceRow"))
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 3)

        keyClick(data.key, data.modifiers)
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 2)
        compare(child(tab, "barTitle").text, "Settings")
        keyClick(data.key, data.modifiers)
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 1)
        // The tab's first screen stays.
        keyClick(data.key, data.modifiers)
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 1)

        // With the keyboard on the tab bar, too.
        mouseClick(child(tab, "settingsButton"))
        tryCompare(tab.stack, "busy", false)
        child(screen, "searchTabButton").forceActiveFocus()
        keyClick(data.key, data.modifiers)
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 1)
    }

    function test_textFieldsKeepTheirKeys() {
        const screen = createTabs(shellFactory.createTabController())
        const tab = openSettings(screen)
        mouseClick(child(tab.stack.currentItem, "subtitleServiceRow"))
        tryCompare(tab.stack, "busy", false)
        const field = child(tab.stack.currentItem, "apiKeyField")
        mouseClick(field)
        keyClick("a")
        keyClick("b")
        keyClick(Qt.Key_Backspace)
        compare(field.text, "a")
        compare(tab.stack.depth, 3)
        field.clear()

        // The encoding search: Escape empties the field first, then goes back.
        keyClick(Qt.Key_Escape)
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 2)
        mouseClick(child(tab.stack.currentItem, "encodingRow"))
        tryCompare(tab.stack, "busy", false)
        const search = child(tab.stack.currentItem, "searchField")
        mouseClick(search)
        keyClick("k")
        compare(search.text, "k")
        keyClick(Qt.Key_Escape)
        compare(search.text, "")
        compare(tab.stack.depth, 3)
        keyClick(Qt.Key_Escape)
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 2)
    }

    function test_settingsRowsAreTabStopsWithAVisibleFocus() {
        const screen = createTabs(shellFactory.createTabController())
        const tab = openSettings(screen)
        const settings = tab.stack.currentItem
        const names = ["languagesRow", "encodingRow", "subtitleServiceRow", "signInRow", "aboutRow"]
        // The bar's buttons may come first.
        for (let tabs = 0; tabs < 5 && !child(settings, names[0]).activeFocus; ++tabs)
            keyClick(Qt.Key_Tab)
        for (const name of names) {
            if (name !== names[0])
                keyClick(Qt.Key_Tab)
            const row = child(settings, name)
            verify(row.activeFocus, name + " has the keyboard")
            verify(row.visualFocus)
            compare(row.background.border.width, Theme.focusRingWidth, name + " shows it")
        }
        const about = child(settings, "aboutRow")
        keyClick(Qt.Key_Backtab)
        verify(!about.activeFocus)
        compare(about.background.border.width, 0)

        // Return opens the row that has the keyboard; back on the list, it has the keyboard again.
        keyClick(Qt.Key_Return)
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.currentItem.title, "Sign in to OpenSubtitles")
        keyClick(Qt.Key_Escape)
        tryCompare(tab.stack, "busy", false)
        verify(child(settings, "signInRow").activeFocus)
    }

    function test_theEncodingListIsOneTabStopChosenFromByKeys() {
        const screen = createTabs(shellFactory.createTabController())
        const tab = openSettings(screen)
        mouseClick(child(tab.stack.currentItem, "encodingRow"))
        tryCompare(tab.stack, "busy", false)
        const page = tab.stack.currentItem
        const list = child(page, "encodingList")
        tryCompare(list, "count", 148)
        const field = child(page, "searchField")
        mouseClick(field)
        keyClick(Qt.Key_Down)
        verify(list.activeFocus)
        compare(list.currentIndex, 0)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(list.currentIndex, 2) // ASCII
        const row = list.itemAtIndex(2)
        compare(row.background.border.width, Theme.focusRingWidth)
        keyClick(Qt.Key_Return)
        compare(page.controller.checkedRow, 2)
        verify(row.checkmark)
        // Leave the setting as it was for the other tests.
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Space)
        compare(page.controller.checkedRow, 0)
    }

    function test_theAboutScreenAppearsAgainWhenItsTabIsChosenAgain() {
        const controller = shellFactory.createTabController()
        const screen = createTabs(controller)
        const tab = openSettings(screen)
        mouseClick(child(tab.stack.currentItem, "aboutRow"))
        tryCompare(tab.stack, "busy", false)
        const about = tab.stack.currentItem
        shellFactory.advanceClock(3)
        tryCompare(about.controller, "handProgress", 1)

        controller.selectedIndex = 1
        controller.selectedIndex = 0
        // The hand slides in from the bottom edge again.
        tryCompare(about.controller, "handProgress", 0)
        shellFactory.advanceClock(3)
        tryCompare(about.controller, "handProgress", 1)
    }

    function test_theNoApiKeyAlertLeadsToTheSubtitleServiceSettings() {
        // No API key in this build nor in the settings: the search fails with the alert that offers
        // the way to the key's screen.
        const screen = createTabs(shellFactory.createTabController())
        const tab = child(screen, "searchTab")
        const search = tab.stack.get(0)
        search.controller.searchText = "Lanterns"
        search.controller.searchBarSearchButtonClicked()
        const alert = child(search, "alert")
        tryVerify(() => alert.opened)
        verify(child(alert, "alertMessage").text.indexOf("No API key") >= 0)
        compare(child(alert.footer, "alertCancelButton").text, "OK")
        const settings = child(alert.footer, "alertDefaultButton")
        compare(settings.text, "Settings")
        mouseClick(settings)
        tryVerify(() => !alert.visible)
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.depth, 3)
        compare(tab.stack.currentItem.title, "Subtitle service")
        compare(child(tab, "barTitle").text, "Subtitle service")
        verify(child(tab.stack.currentItem, "apiKeyField"))
        // Back goes to the settings list, then to the search.
        mouseClick(child(tab, "backButton"))
        tryCompare(tab.stack, "busy", false)
        compare(tab.stack.currentItem.title, "Settings")
    }

    function test_encodingChooserFiltersAndChoosesByTouch() {
        const screen = createTabs(shellFactory.createTabController())
        const tab = openSettings(screen)
        mouseClick(child(tab.stack.currentItem, "encodingRow"))
        tryCompare(tab.stack, "busy", false)
        const page = tab.stack.currentItem
        const list = child(page, "encodingList")
        tryCompare(list, "count", 148)
        compare(page.controller.checkedRow, 0) // nothing chosen yet: automatic, the first row
        verify(child(page, "encodingRow_-1")) // the automatic row

        const field = child(page, "searchField")
        mouseClick(field)
        for (const letter of "cyr")
            keyClick(letter)
        tryCompare(list, "count", 5)
        compare(page.controller.checkedRow, -1)
        const row = child(page, "encodingRow_8") // Windows-1251
        compare(row.title, "Windows-1251")
        compare(row.detail, "Cyrillic")
        verify(!child(row, "checkmark").opacity)
        mouseClick(row)
        compare(page.controller.checkedRow, 0)
        tryCompare(child(row, "checkmark"), "opacity", 1)

        // The clear button empties the field; the whole list returns with the choice checked.
        mouseClick(child(page, "clearSearchButton"))
        tryCompare(list, "count", 148)
        compare(page.controller.checkedRow, 9)

        // Leave the setting as it was for the other tests.
        page.controller.didSelectRow(0)
        compare(page.controller.checkedRow, 0)
    }

    function test_aLinkHeldAtLaunchArrivesInTheLibraryOnceSearchHasLoaded() {
        shellFactory.clearLibrary()
        shellFactory.serveSubtitles("1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n"
                                    + "2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n")
        shellFactory.holdLink("file:///home/user/Film%20Night.srt", "", "")
        App.rootScreenShown()
        const controller = App.begin()
        compare(controller.selectedIndex, 0)
        const screen = createTabs(controller)

        tryCompare(controller, "selectedIndex", 1)
        verify(child(screen, "libraryTab").visible)
        // The search screen's first-use hint never stays over the library.
        verify(!child(screen, "hintPopover").visible)
        const list = child(screen, "libraryList")
        tryCompare(list, "count", 1)
        verify(!child(screen, "libraryEmptyHint").visible)
        tryVerify(() => list.itemAtIndex(0))
        compare(child(list.itemAtIndex(0), "title").text, "Film Night.srt")
        verify(!App.checkPending()) // delivered once

        // A web link later, while the library tab shows its settings: the library comes back to take it.
        controller.selectedIndex = 0
        const library = child(screen, "libraryTab")
        library.openSettings()
        tryCompare(library.stack, "busy", false)
        shellFactory.holdLink("https://example.org/subs/x.srt", "http://127.0.0.1:9/p.jpg", "A Film (1999)")
        verify(App.checkPending())
        compare(controller.selectedIndex, 1)
        compare(library.stack.depth, 1)
        tryCompare(list, "count", 2)
        tryVerify(() => list.itemAtIndex(1))
        compare(child(list.itemAtIndex(1), "title").text, "A Film (1999)")
        compare(child(list.itemAtIndex(1), "poster").source, "http://127.0.0.1:9/p.jpg")

        // The Delete key deletes the list's current row; its delete button shows while it is current.
        list.forceActiveFocus()
        list.currentIndex = 0
        verify(child(list.itemAtIndex(0), "deleteButton").visible)
        keyClick(Qt.Key_Delete)
        tryCompare(list, "count", 1)
        tryVerify(() => list.itemAtIndex(0) && child(list.itemAtIndex(0), "title").text === "A Film (1999)")
    }

    function test_anImportIsMarkedAndCanBeReadAgain() {
        shellFactory.clearLibrary()
        // "Café" in UTF-8: read so at first; as Windows-1252 it reads "CafÃ©".
        shellFactory.serveSubtitles("1\r\n00:00:01,000 --> 00:00:02,000\r\nCafé\r\n\r\n"
                                    + "2\r\n00:00:03,000 --> 00:00:04,000\r\nThé noir\r\n")
        App.rootScreenShown()
        const controller = App.begin()
        const screen = createTabs(controller)
        shellFactory.holdLink("https://example.org/subs/cafe.srt", "", "Café")
        App.checkPending()
        tryCompare(controller, "selectedIndex", 1)
        const list = child(screen, "libraryList")
        // (Screens of earlier tests may still take the link too: the last row is this one's.)
        tryVerify(() => list.count >= 1)
        const last = list.count - 1
        tryVerify(() => list.itemAtIndex(last))
        const row = list.itemAtIndex(last)
        compare(child(row, "title").text, "Café")
        // The import that arrived is marked for a moment, and its row tells how it was read.
        tryVerify(() => row.highlighted)
        verify(child(row, "detail").text.startsWith("SubRip · UTF-8 · 2 cues"), child(row, "detail").text)

        // Its menu, by a right click: Read as… shows the readings, the one it is read in first.
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
        const menu = child(screen, "libraryRowMenu")
        tryCompare(menu, "opened", true)
        const readAsItem = child(menu.contentItem, "readAsItem")
        verify(readAsItem.enabled)
        mouseClick(readAsItem)
        const dialog = child(screen, "readAsDialog")
        tryCompare(dialog, "opened", true)
        const first = child(dialog.contentItem, "reading0")
        verify(first.highlighted) // the current reading is chosen
        const second = child(dialog.contentItem, "reading1")
        mouseClick(second)
        verify(second.highlighted)
        mouseClick(child(dialog.footer, "readAsConfirm"))
        tryCompare(dialog, "visible", false)
        tryVerify(() => list.itemAtIndex(last) && !child(list.itemAtIndex(last), "detail").text.startsWith("SubRip · UTF-8"))
    }

    function test_theLibraryTabHasItsImportButton() {
        const screen = createTabs(shellFactory.createTabController())
        const library = child(screen, "libraryTab")
        verify(child(library, "importButton"))
        compare(child(library, "barTitle").text, "Library")
    }

    function test_theWindowOpensOnTheIntroAndBringsUpTheTabsWhenItsTitleHasFinished() {
        const component = Qt.createComponent("qrc:/qt/qml/Cinecue/app/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        const window = component.createObject(null)
        verify(window)
        try {
            compare(window.width, 390)
            compare(window.height, 844)
            compare(window.title, "Cinecue")
            const stack = child(window.contentItem, "windowStack")
            const intro = stack.get(0)
            verify(child(intro, "subImageView").visible)
            // The title is drawn once the static picture has been on the screen.
            tryVerify(() => intro.controller.subtitleView.drawn)
            verify(!child(intro, "subImageView").visible)
            compare(intro.controller.subtitleView.strokeEnds.length, 7)

            // 7 letters: the slow zoom ends 7 × 0.15 + 2 seconds after the first drawing.
            shellFactory.advance(3.0)
            wait(50)
            compare(stack.depth, 1)
            shellFactory.advance(0.05)
            tryCompare(stack, "depth", 2)
            compare(stack.currentItem.controller, App.tabBarController)
            verify(App.tabBarController)
            compare(intro.controller.subtitleView.strokeEnds, [1, 1, 1, 1, 1, 1, 1])
        } finally {
            window.destroy()
        }
    }

    function test_labelSceneShowsTheControllersLabel() {
        const controller = App.createHintLabelController()
        const scene = createTemporaryObject(labelComponent, testCase, { controller: controller })
        verify(scene)
        compare(scene.width, 150)
        compare(scene.height, 50)
        const label = child(scene, "label")
        compare(label.text, "Type a film's title")
        verify(label.contentWidth <= label.width)
        controller.setLabelText("Type a series' title")
        compare(label.text, "Type a series' title")
    }
}
