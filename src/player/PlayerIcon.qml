import QtQuick
import QtQuick.Window
import Cinecue

// A control symbol: "rewind", "play", "pause", "fastForward", "eye", "eyeRed", "stop", "microphone", the running
// marks "running" and "runningRed" (SVG files in icons/, drawn in their own colours, which match
// the Theme's player colours), and "plus" and "minus" (text). At night (red text on) the symbols
// come from icons/night/, drawn in dim red.
Item {
    id: icon

    property string name
    property bool night: false

    implicitWidth: 28
    implicitHeight: 28

    readonly property bool isText: icon.name === "plus" || icon.name === "minus"

    Image {
        objectName: "iconImage"
        anchors.centerIn: parent
        visible: !icon.isText && icon.name !== ""
        width: icon.implicitWidth
        height: icon.implicitHeight
        // Rendered at the size (and pixel density) it is shown at, so it stays sharp.
        sourceSize.width: width * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1)
        sourceSize.height: height * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1)
        readonly property bool hasNightSymbol: !icon.name.startsWith("running")
        source: visible ? "icons/" + (icon.night && hasNightSymbol ? "night/" : "") + icon.name + ".svg" : ""
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    Text {
        anchors.centerIn: parent
        visible: icon.isText
        text: icon.name === "plus" ? "A+" : "A\u2212"
        color: icon.night ? Theme.playerNight : Theme.playerIcon
        font.pixelSize: icon.name === "plus" ? 20 : 16
        font.bold: true
    }
}
