import QtQuick
import QtQuick.Controls
import QtTest
import Cinecue

// The library screen by mouse and keyboard: deleting rows and undoing that, the one delete button
// of the pointer's row, the row menu by a right click, and the scroll bar beside the posters.
TestCase {
    id: testCase
    name: "LibraryScreen"
    when: windowShown
    width: 390
    height: 844
    visible: true

    Component {
        id: screenComponent
        LibraryScreen {
            width: 390
            height: 844
            controller: App.createLibraryController(null)
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function child(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    /** A library screen on a library of the rows `names`, each with a poster when `poster` is set. */
    function createScreen(names, poster) {
        shellFactory.clearLibrary()
        shellFactory.storeSubtitles(names, poster ? "qrc:/qt/qml/Cinecue/ui/icons/trash.svg" : "")
        const screen = createTemporaryObject(screenComponent, testCase)
        verify(screen)
        const list = child(screen, "libraryList")
        tryCompare(list, "count", names.length)
        tryVerify(() => list.itemAtIndex(0))
        return screen
    }

    function titleAt(list, row) {
        const item = list.itemAtIndex(row)
        return item ? child(item, "title").text : ""
    }

    function titles(list) {
        const shown = []
        for (let row = 0; row < list.count; ++row)
            shown.push(titleAt(list, row))
        return shown
    }

    function test_aClickOnTheSwipesDeleteDeletesTheRowAndUndoBringsItBack() {
        const screen = createScreen(["Alpha", "Bravo", "Charlie"], false)
        const list = child(screen, "libraryList")
        const undoBar = child(screen, "undoBar")
        verify(!undoBar.visible)

        // Swiped to the left by the mouse, the row shows its red Delete; a click on it deletes the row.
        const row = list.itemAtIndex(1)
        mouseDrag(row, row.width - 20, row.height / 2, -row.width / 2, 0)
        tryCompare(row.swipe, "complete", true)
        const action = row.swipe.rightItem
        verify(action)
        compare(action.objectName, "swipeDeleteAction")
        mouseClick(action)
        tryCompare(list, "count", 2)
        compare(screen.controller.deletedCount, 1)
        verify(undoBar.visible)
        compare(child(undoBar, "undoText").text, "“Bravo” deleted")

        // Undo: the row is back where it stood.
        mouseClick(child(undoBar, "undoButton"))
        tryCompare(list, "count", 3)
        verify(!undoBar.visible)
        tryVerify(() => titles(list).join() === "Alpha,Bravo,Charlie", 1000, titles(list).join())
    }

    function test_aDoubleClickThatDeletesTwoRowsIsUndoneWithCtrlZ() {
        const screen = createScreen(["Alpha", "Bravo", "Charlie"], false)
        const list = child(screen, "libraryList")
        list.forceActiveFocus()
        list.currentIndex = 0

        // The next row's delete button slides under the pointer: the second click deletes it too.
        mouseClick(child(list.itemAtIndex(0), "deleteButton"))
        tryCompare(list, "count", 2)
        list.currentIndex = 0
        tryVerify(() => list.itemAtIndex(0) && child(list.itemAtIndex(0), "deleteButton").visible)
        mouseClick(child(list.itemAtIndex(0), "deleteButton"))
        tryCompare(list, "count", 1)
        compare(child(screen, "undoText").text, "2 subtitles deleted")

        keyClick(Qt.Key_Z, Qt.ControlModifier)
        tryCompare(list, "count", 3)
        compare(screen.controller.deletedCount, 0)
        tryVerify(() => titles(list).join() === "Alpha,Bravo,Charlie", 1000, titles(list).join())
    }

    function test_theDeleteKeyDeletesAndTheChanceToUndoEnds() {
        const screen = createScreen(["Alpha", "Bravo"], false)
        const list = child(screen, "libraryList")
        list.forceActiveFocus()
        list.currentIndex = 1
        keyClick(Qt.Key_Delete)
        tryCompare(list, "count", 1)
        verify(child(screen, "undoBar").visible)

        // When the chance ends the bar goes and the row is deleted for good: Ctrl+Z does nothing.
        screen.controller.finishDeletions()
        verify(!child(screen, "undoBar").visible)
        keyClick(Qt.Key_Z, Qt.ControlModifier)
        wait(50)
        compare(list.count, 1)
        compare(titleAt(list, 0), "Alpha")
    }

    function test_oneRowAtATimeShowsItsDeleteButton() {
        const screen = createScreen(["Alpha", "Bravo", "Charlie"], false)
        const list = child(screen, "libraryList")
        list.forceActiveFocus()
        list.currentIndex = 0
        const first = list.itemAtIndex(0)
        const third = list.itemAtIndex(2)
        verify(child(first, "deleteButton").visible)

        // The pointer over another row: its button shows, the current row's goes.
        mouseMove(third, third.width / 2, third.height / 2)
        tryVerify(() => child(third, "deleteButton").visible)
        verify(!child(first, "deleteButton").visible)
        verify(!child(list.itemAtIndex(1), "deleteButton").visible)

        // The pointer gone from the rows: the current row's again.
        mouseMove(screen, screen.width / 2, screen.height - 5)
        tryVerify(() => child(first, "deleteButton").visible)
        verify(!child(third, "deleteButton").visible)
    }

    function test_aRightClickOpensTheRowsMenuAndNeverTheRow_data() {
        return [
            { tag: "quick", hold: 0 },
            { tag: "slow", hold: 900 },
        ]
    }

    function test_aRightClickOpensTheRowsMenuAndNeverTheRow(data) {
        const screen = createScreen(["Alpha", "Bravo"], true)
        const list = child(screen, "libraryList")
        const menu = child(screen, "libraryRowMenu")
        const row = list.itemAtIndex(1)
        const clicked = createTemporaryObject(spyComponent, testCase, { target: row, signalName: "clicked" })
        const held = createTemporaryObject(spyComponent, testCase, { target: row, signalName: "pressAndHold" })

        mousePress(row, row.width - 40, row.height / 2, Qt.RightButton)
        if (data.hold > 0)
            wait(data.hold)
        mouseRelease(row, row.width - 40, row.height / 2, Qt.RightButton)
        tryCompare(menu, "opened", true)
        compare(menu.row, 1)
        compare(list.currentIndex, 1)
        compare(clicked.count, 0)
        compare(held.count, 0)

        // The menu's Delete deletes that row.
        mouseClick(child(menu.contentItem, "deleteItem"))
        tryCompare(list, "count", 1)
        compare(titleAt(list, 0), "Alpha")
        screen.controller.undoDeletions()
        tryCompare(list, "count", 2)
    }

    function test_theScrollBarKeepsClearOfThePosters() {
        const names = []
        for (let i = 0; i < 14; ++i)
            names.push("Film " + i)
        const screen = createScreen(names, true)
        const list = child(screen, "libraryList")
        const scrollBar = child(screen, "libraryScrollBar")
        verify(scrollBar.size < 1)
        const poster = child(list.itemAtIndex(0), "poster")
        verify(poster.visible)
        const posterRight = poster.mapToItem(list, poster.width, 0).x
        const barLeft = scrollBar.mapToItem(list, 0, 0).x
        verify(posterRight <= barLeft, posterRight + " > " + barLeft)
        // The row itself still runs to the edge.
        compare(list.itemAtIndex(0).width, list.width)
    }
}
