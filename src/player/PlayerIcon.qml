import QtQuick
import QtQuick.Shapes
import Cinecue

// A drawn control symbol: "rewind", "play", "pause", "fastForward", "plus", "minus", "eye", "stop".
Item {
    id: icon

    property string name
    property color color: Theme.playerIcon

    implicitWidth: 28
    implicitHeight: 28

    component Triangle: Shape {
        id: triangle
        property bool pointsLeft: false
        property color fill: Theme.playerIcon
        width: 14
        height: 16
        ShapePath {
            strokeWidth: -1
            fillColor: triangle.fill
            startX: triangle.pointsLeft ? triangle.width : 0
            startY: 0
            PathLine { x: triangle.pointsLeft ? 0 : triangle.width; y: triangle.height / 2 }
            PathLine { x: triangle.pointsLeft ? triangle.width : 0; y: triangle.height }
            PathLine { x: triangle.pointsLeft ? triangle.width : 0; y: 0 }
        }
    }

    Row {
        anchors.centerIn: parent
        visible: icon.name === "rewind" || icon.name === "fastForward"
        spacing: -2
        Triangle { pointsLeft: icon.name === "rewind"; fill: icon.color }
        Triangle { pointsLeft: icon.name === "rewind"; fill: icon.color }
    }

    Triangle {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 2
        visible: icon.name === "play"
        width: 18
        height: 22
        fill: icon.color
    }

    Row {
        anchors.centerIn: parent
        visible: icon.name === "pause"
        spacing: 6
        Rectangle { width: 6; height: 20; color: icon.color }
        Rectangle { width: 6; height: 20; color: icon.color }
    }

    Rectangle {
        anchors.centerIn: parent
        visible: icon.name === "stop"
        width: 16
        height: 16
        color: icon.color
    }

    Text {
        anchors.centerIn: parent
        visible: icon.name === "plus" || icon.name === "minus"
        text: icon.name === "plus" ? "A+" : "A\u2212"
        color: icon.color
        font.pixelSize: icon.name === "plus" ? 20 : 16
        font.bold: true
    }

    Shape {
        id: eye
        anchors.centerIn: parent
        visible: icon.name === "eye"
        width: 26
        height: 16
        ShapePath {
            strokeColor: icon.color
            strokeWidth: 2
            fillColor: Theme.transparent
            startX: 0
            startY: eye.height / 2
            PathQuad { x: eye.width; y: eye.height / 2; controlX: eye.width / 2; controlY: -eye.height / 2 }
            PathQuad { x: 0; y: eye.height / 2; controlX: eye.width / 2; controlY: eye.height * 1.5 }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 7
            height: 7
            radius: 3.5
            color: icon.color
        }
    }
}
