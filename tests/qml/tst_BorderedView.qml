import QtQuick
import QtTest
import Cinecue

TestCase {
    id: testCase
    name: "BorderedView"
    when: windowShown
    width: 100
    height: 100
    visible: true

    readonly property color backdropColour: "#0000ff"
    readonly property color contentColour: "#00ff00"
    readonly property color borderColour: "#ff0000"

    // A 60 × 60 view at (20, 20) on a blue backdrop; its green content reaches `overflow` pixels
    // beyond the view's edges.
    Component {
        id: sceneComponent
        Rectangle {
            id: backdrop
            property alias view: view
            property real overflow: 0
            width: 100
            height: 100
            color: testCase.backdropColour
            BorderedView {
                id: view
                x: 20
                y: 20
                width: 60
                height: 60
                Rectangle {
                    x: -backdrop.overflow
                    y: -backdrop.overflow
                    width: 60 + 2 * backdrop.overflow
                    height: 60 + 2 * backdrop.overflow
                    color: testCase.contentColour
                }
            }
        }
    }

    function createScene(overflow) {
        const scene = createTemporaryObject(sceneComponent, testCase, { overflow: overflow })
        verify(scene)
        return scene
    }

    function colourAt(scene, x, y) {
        return grabImage(scene).pixel(x, y)
    }

    function test_anUnconfiguredViewNeitherClipsNorDrawsABorder() {
        const scene = createScene(10)
        compare(scene.view.cornerRadius, 0)
        compare(scene.view.borderWidth, 0)
        compare(scene.view.borderColor, undefined)
        compare(colourAt(scene, 15, 15), contentColour) // content beyond the view's corner
        compare(colourAt(scene, 20, 50), contentColour) // the view's left edge: no border
        scene.view.borderWidth = 4
        compare(colourAt(scene, 21, 50), contentColour) // a width without a colour draws nothing
    }

    function test_aCornerRadiusClipsAndZeroStops() {
        const scene = createScene(10)
        scene.view.cornerRadius = 8
        compare(colourAt(scene, 15, 50), backdropColour)
        compare(colourAt(scene, 50, 85), backdropColour)
        compare(colourAt(scene, 50, 50), contentColour)
        scene.view.cornerRadius = 0
        compare(colourAt(scene, 15, 50), contentColour)
        compare(colourAt(scene, 50, 85), contentColour)
    }

    function test_theClipFollowsTheRoundedOutline() {
        if (testCase.GraphicsInfo.api === GraphicsInfo.Software) {
            verify(!shaderEffectsExpected, "a GPU renderer was expected")
            skip("the software renderer clips to the view's rectangle")
        }
        const scene = createScene(0)
        compare(colourAt(scene, 20, 20), contentColour)
        scene.view.cornerRadius = 8
        for (const [x, y] of [[20, 20], [79, 20], [20, 79], [79, 79], [21, 21]])
            verify(!Qt.colorEqual(colourAt(scene, x, y), contentColour), `corner pixel ${x},${y}`)
        for (const [x, y] of [[50, 20], [20, 50], [79, 50], [50, 79], [50, 50]])
            compare(colourAt(scene, x, y), contentColour, `edge pixel ${x},${y}`)
    }

    function test_aBorderColourOfNoneTakesTheBorderAway_data() {
        return [
            { tag: "undefined", none: undefined },
            { tag: "null", none: null },
        ]
    }

    function test_aBorderColourOfNoneTakesTheBorderAway(data) {
        const scene = createScene(0)
        scene.view.borderWidth = 4
        scene.view.borderColor = borderColour
        compare(colourAt(scene, 21, 50), borderColour) // drawn over the content
        compare(colourAt(scene, 50, 50), contentColour)
        scene.view.borderColor = data.none
        compare(scene.view.borderWidth, 4)
        compare(colourAt(scene, 21, 50), contentColour)
        scene.view.borderColor = borderColour
        compare(colourAt(scene, 78, 50), borderColour)
    }
}
