import QtQuick
import QtQuick.Controls
import Cinecue

// A window that shows one player and closes when the player closes.
ApplicationWindow {
    id: window

    required property LUMSubtititlesViewController controller

    width: 844
    height: 390
    visible: true
    color: Theme.playerBackground
    title: controller.filmName === "" ? qsTr("Cinecue") : qsTr("%1 – Cinecue").arg(controller.filmName)

    PlayerScreen {
        anchors.fill: parent
        controller: window.controller
        onDismissed: if (!window.closingDown) window.close()
    }

    property bool closingDown: false
    onClosing: {
        closingDown = true
        controller.closeSubtitlesView()
    }
}
