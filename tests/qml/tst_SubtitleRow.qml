import QtQuick
import QtQuick.Controls
import QtTest
import Cinecue

TestCase {
    id: testCase
    name: "SubtitleRow"
    when: windowShown
    width: 390
    height: 844
    visible: true

    Component {
        id: cellComponent
        SubtitleRow {
            width: 390
        }
    }

    function child(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    function createCell(properties) {
        const defaults = { index: 0, title: "Harbour Lights", flagImage: "United_Kingdom.png",
                           detail: "Year: 2020  Downloads: 302 \nSeason: 2 Episode 1", hearingImpaired: false,
                           poster: "" }
        const cell = createTemporaryObject(cellComponent, testCase, Object.assign(defaults, properties))
        verify(cell)
        return cell
    }

    function test_aRowShowsTitleDetailsAndItsPosterAtTheRightEdge() {
        const cell = createCell({ poster: "qrc:/qt/qml/Cinecue/ui/icons/trash.svg" })
        compare(cell.height, 88)
        compare(child(cell, "title").text, "Harbour Lights")
        const detail = child(cell, "detail")
        compare(detail.lineCount, 2)
        const poster = child(cell, "poster")
        verify(poster.visible)
        // A phone's window: 58 × 78 at 5 points from the top, kept inside the row's right edge.
        compare(poster.x, 390 - 58 - 2)
        compare(poster.y, 5)
        compare(poster.width, 58)
        compare(poster.height, 78)
        verify(detail.mapToItem(cell, detail.width, 0).x <= poster.x)
    }

    function test_withoutAPosterTheTextsRunToTheMargin() {
        const cell = createCell({ flagImage: "" })
        verify(!child(cell, "poster").visible)
        const title = child(cell, "title")
        compare(title.mapToItem(cell, 0, 0).x, 15)
        compare(title.mapToItem(cell, title.width, 0).x, 390 - 15)
    }

    function test_theDetailsTakeAtMostTwoLines() {
        const cell = createCell({ detail: "one\ntwo\nthree\nfour" })
        const detail = child(cell, "detail")
        compare(detail.lineCount, 2)
        verify(detail.truncated)
    }

    function test_theHearingImpairedSymbolFollowsTheRow() {
        // A row reused for a result that is not for the hearing impaired shows no symbol.
        const cell = createCell({ hearingImpaired: true })
        const symbol = child(cell, "hearingImpairedSymbol")
        verify(symbol.visible)
        const flag = child(cell, "flag")
        const flagOrigin = flag.mapToItem(cell, 0, 0)
        const symbolOrigin = symbol.mapToItem(cell, 0, 0)
        compare(symbolOrigin.x, flagOrigin.x - 5)
        compare(symbolOrigin.y, flagOrigin.y + 5)
        cell.hearingImpaired = false
        verify(!symbol.visible)
    }

    function test_aDeletableRowOffersItsDeleteButton() {
        const cell = createCell({ deletable: true })
        const button = child(cell, "deleteButton")
        const deleted = createTemporaryObject(signalSpyComponent, testCase, { target: cell, signalName: "deleteRequested" })
        verify(!button.visible)
        cell.highlighted = true // the list's current row, as the keyboard reaches it
        verify(button.visible)
        const title = child(cell, "title")
        verify(title.mapToItem(cell, title.width, 0).x <= button.mapToItem(cell, 0, 0).x)
        mouseClick(button)
        compare(deleted.count, 1)

        const fixed = createCell({ deletable: false })
        fixed.highlighted = true
        verify(!child(fixed, "deleteButton").visible)
        verify(!fixed.swipe.enabled)
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
