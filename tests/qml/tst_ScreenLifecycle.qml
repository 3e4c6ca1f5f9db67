import QtQuick
import QtQuick.Controls
import QtTest
import Cinecue

// When a screen's controller hears that the screen has loaded, appeared and gone, and that the
// controller the screen owns goes with it.
TestCase {
    id: testCase
    name: "ScreenLifecycle"
    when: windowShown
    width: 390
    height: 844
    visible: true

    /** What the screens' lifecycles said, in order: "load A", "appear A", "disappear A", ... */
    property var events: []
    /** The controller of the last screen made, as long as it lives. */
    property QtObject owned: null

    Component {
        id: screenComponent
        Item {
            id: screen
            property string name: ""
            property QtObject controller: null
            ScreenLifecycle {
                screen: screen
                ownedController: screen.controller
                onLoaded: testCase.events.push("load " + screen.name)
                onAppeared: testCase.events.push("appear " + screen.name)
                onDisappeared: testCase.events.push("disappear " + screen.name)
            }
        }
    }

    Component {
        id: stackComponent
        StackView {
            width: 390
            height: 844
        }
    }

    function makeScreen(name) {
        testCase.owned = uiFactory.createAlertState()
        return screenComponent.createObject(null, { name: name, controller: testCase.owned })
    }

    function init() {
        events = []
    }

    function test_aScreenInAStackAppearsWhenInFrontAndOnlyThen() {
        const stack = createTemporaryObject(stackComponent, testCase)
        stack.push(makeScreen("A"), {}, StackView.Immediate)
        compare(events, [], "nothing before the event loop's next turn")
        tryCompare(testCase, "events", ["load A", "appear A"])

        stack.push(makeScreen("B"))
        tryCompare(stack, "busy", false)
        tryCompare(testCase, "events", ["load A", "appear A", "disappear A", "load B", "appear B"])

        events = []
        stack.pop()
        tryCompare(stack, "busy", false)
        compare(events, ["disappear B", "appear A"])

        // Another tab is chosen, then this one again.
        events = []
        stack.visible = false
        stack.visible = true
        compare(events, ["disappear A", "appear A"])
    }

    function test_aHiddenScreenLoadsWithoutAppearing() {
        const screen = makeScreen("A")
        screen.visible = false
        screen.parent = testCase
        tryCompare(testCase, "events", ["load A"])
        wait(20)
        compare(events, ["load A"])
        screen.visible = true
        compare(events, ["load A", "appear A"])
        screen.destroy()
    }

    function test_theOwnedControllerGoesWithItsScreen() {
        const screen = makeScreen("A")
        screen.parent = testCase
        tryCompare(testCase, "events", ["load A", "appear A"])
        verify(testCase.owned)
        screen.destroy()
        tryCompare(testCase, "owned", null)
    }
}
