pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Cinecue

// A view with rounded corners and an optional border. Its children are its content: with a corner
// radius they are clipped to the rounded outline, and the border is drawn on top of them.
//
// An unconfigured view draws no border and does not clip. The border shows only while the view has
// both a width and a colour: setting the colour back to none (undefined or null) takes the border
// away and keeps the width.
Item {
    id: view

    property real cornerRadius: 0
    property real borderWidth: 0
    /** A colour, or none (undefined or null). */
    property var borderColor: undefined
    default property alias content: container.data

    readonly property bool hasBorderColor: borderColor !== undefined && borderColor !== null
    readonly property bool clipsContent: cornerRadius > 0
    // The software renderer runs no shader effects (the masked content would vanish): there the
    // content is clipped to the view's rectangle instead.
    readonly property bool roundedClip: clipsContent && GraphicsInfo.api !== GraphicsInfo.Software

    Item {
        id: container
        anchors.fill: parent
        clip: view.clipsContent && !view.roundedClip
        layer.enabled: view.roundedClip
        layer.effect: OpacityMask {
            maskSource: outline
        }
    }

    Rectangle {
        id: outline
        anchors.fill: parent
        radius: view.cornerRadius
        visible: false
    }

    Rectangle {
        anchors.fill: parent
        radius: view.cornerRadius
        color: Theme.transparent
        visible: view.hasBorderColor && view.borderWidth > 0
        border.width: view.borderWidth
        border.color: view.hasBorderColor ? view.borderColor : Theme.transparent
    }
}
