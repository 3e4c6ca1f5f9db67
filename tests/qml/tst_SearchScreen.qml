import QtQuick
import QtQuick.Controls
import QtTest
import Cinecue

// The search screen's own part: the TV bar's fade and the results under it, the season and episode
// fields, the overlay.
TestCase {
    id: testCase
    name: "SearchScreen"
    when: windowShown
    width: 390
    height: 844
    visible: true

    Component {
        id: screenComponent
        SearchScreen {
            width: 390
            height: 794
        }
    }

    function child(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    function cleanup() {
        shellFactory.holdServiceAnswers(false)
    }

    function createScreen() {
        const screen = createTemporaryObject(screenComponent, testCase,
                                             { controller: App.createSearchController(),
                                               hintController: App.createHintLabelController() })
        verify(screen)
        tryCompare(screen.controller, "viewLoaded", true)
        return screen
    }

    function test_theTelevisionBarFadesInAndOut() {
        const screen = createScreen()
        const bar = child(screen, "televisionBar")
        const results = child(screen, "resultArea")
        verify(!bar.visible)

        mouseClick(child(screen, "televisionSegment"))
        verify(screen.controller.searchingForTelevisionNotMovie)
        verify(bar.visible)
        tryCompare(bar, "opacity", 1)
        // The results move down under the bar, none of them hidden behind it.
        verify(bar.height > 0)
        tryCompare(results, "y", bar.y + bar.height)

        mouseClick(child(screen, "filmSegment"))
        verify(bar.visible) // until the fade has ended
        tryCompare(bar, "visible", false)
        compare(results.y, bar.y) // and back up where the bar was
    }

    function test_seasonAndEpisodeTakeDigitsAndDotsAndReturnWithoutATitleOnlyEndsEditing() {
        const screen = createScreen()
        mouseClick(child(screen, "televisionSegment"))
        const season = child(screen, "seasonField")
        const episode = child(screen, "episodeField")
        tryCompare(season, "visible", true)
        season.forceActiveFocus()
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_Period)
        keyClick(Qt.Key_2)
        compare(season.text, "1.2")
        compare(screen.controller.seasonText, "1.2")

        episode.forceActiveFocus()
        keyClick(Qt.Key_7)
        verify(!screen.controller.returnKeyIsSearch)
        keyClick(Qt.Key_Return)
        verify(!episode.activeFocus)
        verify(!screen.controller.thinking)
        compare(screen.controller.episodeText, "7")
    }

    function test_editingShowsTheOverlayAndCancelEndsIt() {
        const screen = createScreen()
        const field = child(screen, "searchField")
        const overlay = child(screen, "overlay")
        verify(child(screen, "titleView").visible)
        mouseClick(field)
        verify(field.activeFocus)
        verify(overlay.visible)
        verify(!child(screen, "titleView").visible)
        const cancel = child(screen, "cancelButton")
        verify(cancel.visible)
        keyClick(Qt.Key_F)
        compare(screen.controller.searchText, "f")

        mouseClick(cancel)
        compare(field.text, "")
        verify(!overlay.visible)
        verify(!cancel.visible)
        verify(!field.activeFocus)
        verify(!child(screen, "titleView").visible) // gone for good
    }

    function test_escapeAndCancelEndARunningSearch_data() {
        return [
            { tag: "Escape, the keyboard elsewhere", inField: false },
            { tag: "Escape in the field", inField: true },
        ]
    }
    function test_escapeAndCancelEndARunningSearch(data) {
        shellFactory.holdServiceAnswers(true)
        const screen = createScreen()
        const field = child(screen, "searchField")
        const cancel = child(screen, "cancelButton")
        const spinner = child(screen, "thinkingIndicator")
        mouseClick(field)
        keyClick(Qt.Key_F)
        keyClick(Qt.Key_I)
        keyClick(Qt.Key_Return)
        verify(screen.controller.searching)
        verify(spinner.running)
        verify(!field.activeFocus)
        verify(cancel.visible) // Cancel stays offered while the search runs

        if (data.inField)
            mouseClick(field)
        keyClick(Qt.Key_Escape)
        verify(!screen.controller.searching)
        verify(!spinner.running)
        verify(!cancel.visible)
        // Escape in the field is Cancel, which also clears the title; elsewhere the title stays.
        compare(field.text, data.inField ? "" : "fi")
    }

    function test_theCancelButtonEndsARunningSearch() {
        shellFactory.holdServiceAnswers(true)
        const screen = createScreen()
        const field = child(screen, "searchField")
        mouseClick(field)
        keyClick(Qt.Key_F)
        keyClick(Qt.Key_Return)
        verify(screen.controller.searching)
        mouseClick(child(screen, "cancelButton"))
        verify(!screen.controller.searching)
        verify(!screen.controller.thinking)
        compare(field.text, "")
    }

    function test_theHintCoversNeitherSegmentOfTheToggle() {
        const screen = createScreen()
        const hint = findChild(screen, "hintPopover")
        tryCompare(hint, "opened", true)
        const bubble = hint.background
        const bubbleTop = bubble.mapToItem(screen, 0, 0)
        for (const name of ["filmSegment", "televisionSegment"]) {
            const segment = child(screen, name)
            const at = segment.mapToItem(screen, 0, 0)
            const apart = bubbleTop.x >= at.x + segment.width || bubbleTop.x + bubble.width <= at.x
                          || bubbleTop.y >= at.y + segment.height || bubbleTop.y + bubble.height <= at.y
            verify(apart, name)
        }
        // A click on the Films segment reaches it.
        mouseClick(child(screen, "televisionSegment"))
        mouseClick(child(screen, "filmSegment"))
        verify(!screen.controller.searchingForTelevisionNotMovie)
    }
}
