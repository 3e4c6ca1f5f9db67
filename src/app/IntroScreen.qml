pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Cinecue

// The intro, the window's root screen: the static picture of the title's first three letters until
// the title view is first drawn; then the title's letters written as white strokes, the title
// scaled and moved to its final place, a slow zoom, and the step "begin" to the tab interface.
// Everything drawn here is what the controller computes for the current instant, frame by frame.
Item {
    id: screen

    required property IntroController controller
    readonly property TitleAnimation title: controller.subtitleView

    /** The controller performs the step "begin": the tab interface should come up over this screen. */
    signal beginRequested()

    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
        onLoaded: {
            screen.controller.viewDidLoad()
            App.rootScreenShown()
        }
    }

    Connections {
        target: screen.controller
        function onSegueRequested(identifier: string) {
            if (identifier === "begin")
                screen.beginRequested()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // The static picture of the first three letters, at design size, centred where the drawn
    // letters take its place.
    Image {
        objectName: "subImageView"
        x: (screen.width - width) / 2
        y: (screen.height - height) / 2
        width: screen.title.subDim.width
        height: screen.title.subDim.height
        source: "artwork/title-first-letters.svg"
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        smooth: true
        visible: !screen.controller.subImageHidden
        Accessible.name: "Cinecue"
        Accessible.role: Accessible.Graphic
    }

    // The title view: the whole screen until the title is first drawn, then the band the title
    // covers. Under OpenGL it draws through a multisampled layer, so that the strokes have smooth
    // edges (the software renderer smooths them itself); the layer, a multisampled texture as wide
    // as the window, is kept to that band and only while the intro shows: the tab interface
    // covering it releases it.
    Item {
        id: titleView
        objectName: "subtitleView"
        y: screen.title.drawn ? screen.title.extent.y : 0
        width: screen.width
        height: screen.title.drawn ? screen.title.extent.height : screen.height
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && screen.title.drawn && screen.visible
        layer.samples: 4

        Item {
            objectName: "titleLayer"
            x: screen.title.translation.x + screen.title.position.x
            y: screen.title.translation.y + screen.title.position.y - titleView.y
            visible: screen.title.drawn
            transform: Scale {
                xScale: screen.title.scale
                yScale: screen.title.scale
            }

            Repeater {
                model: screen.title.letters

                Item {
                    id: letter

                    required property var modelData
                    required property int index
                    readonly property real strokeEnd: screen.title.strokeEnds[index] ?? 0

                    // One shape per stroke of the letter, drawn up to its share of the stroke end:
                    // a dash as long as the stroke, moved along it by the dash offset (dash
                    // lengths count in stroke widths).
                    Repeater {
                        model: letter.modelData

                        Shape {
                            id: stroke

                            required property var modelData
                            readonly property real drawn: Math.max(0, Math.min(1,
                                (letter.strokeEnd - modelData.from) / Math.max(modelData.to - modelData.from, 1e-9)))
                            readonly property real dash: modelData.length / screen.title.lineWidth + 1

                            visible: drawn > 0
                            antialiasing: true

                            ShapePath {
                                strokeColor: Theme.titleStroke
                                strokeWidth: screen.title.lineWidth
                                fillColor: Theme.transparent
                                capStyle: ShapePath.FlatCap
                                joinStyle: ShapePath.RoundJoin
                                strokeStyle: stroke.drawn >= 1 ? ShapePath.SolidLine : ShapePath.DashLine
                                dashPattern: [stroke.dash, stroke.dash]
                                dashOffset: stroke.dash - stroke.drawn * (stroke.dash - 1)
                                PathSvg {
                                    path: stroke.modelData.path
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The title's first drawing: the frame that showed the static picture is on the screen.
    Connections {
        target: screen.Window.window
        enabled: !screen.title.drawn
        function onFrameSwapped() {
            screen.drawTitle()
        }
    }

    function drawTitle() {
        if (titleView.width <= 0 || titleView.height <= 0)
            return
        // Held upright: the window is taller than it is wide.
        screen.title.drawRect(titleView.width, titleView.height, screen.Window.height > screen.Window.width)
    }

    FrameAnimation {
        running: screen.title.animating
        onTriggered: screen.title.advance()
    }
}
