import QtQuick
import QtTest
import Cinecue

// The about screen's text line on the device in the hand: laid out by the screen, its texts taking
// turns on the app's clock.
TestCase {
    id: testCase
    name: "InfoScreen"
    when: windowShown
    width: 390
    height: 844
    visible: true

    Component {
        id: infoComponent
        InfoScreen {
            width: 390
            height: 794
        }
    }

    function child(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    function test_theTextLineGrowsDownwardsWithItsTextAndStaysOnTheDevice() {
        const screen = createTemporaryObject(infoComponent, testCase, { controller: App.createInfoController() })
        verify(screen)
        const label = child(screen, "deviceLabel")
        const hand = child(screen, "handView")
        tryCompare(label, "text", "Cinecue")
        const top = label.y
        const oneLine = label.height
        verify(oneLine > 0)
        verify(oneLine < label.font.pixelSize * 2)

        // Step the texts until the fourth, the long invitation to search, shows: each tick of the cycle
        // fades the text out, and the next comes in, frame by frame, once the fade has ended.
        const texts = [label.text]
        for (let step = 0; step < 12 && texts.length < 4; ++step) {
            shellFactory.advance(0)
            shellFactory.advanceClock(2)
            tryVerify(() => label.text !== texts[texts.length - 1], 1000)
            texts.push(label.text)
        }
        compare(texts.length, 4, texts.join(" | "))
        verify(label.height > oneLine, "the long text has several lines")
        verify(label.height <= hand.labelHeight, "and no more than the device's screen holds")
        compare(label.y, top)
    }
}
