import QtQuick

// The bare text player: one label that changes once a second on a black window, the least a
// subtitle player can draw. Benchmarks measure Cinecue's player against it.
Window {
    id: player
    visible: true
    color: "black"

    property int seconds: 0

    Text {
        anchors.centerIn: parent
        width: parent.width * 0.9
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 28
        text: "Line " + player.seconds + " of the film's subtitles,\nwith a second line under it"
    }

    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: player.seconds++
    }
}
