import QtQuick
import QtQuick.Controls
import Cinecue

// A window that shows one player and closes when the player closes.
ApplicationWindow {
    id: window

    required property PlayerController controller
    /** Listening to the film; none where the app cannot hear. */
    property ListenController listener: null

    width: 844
    height: 390
    visible: true
    // The player's background is the window's own colour, with nothing drawn over it: a full-window
    // rectangle would be filled again at every frame (a cue's change), a large share of a frame's
    // cost on a big screen.
    color: Theme.playerBackground
    background: null
    title: controller.filmName === "" ? qsTr("Cinecue") : qsTr("%1 – Cinecue").arg(controller.filmName)

    PlayerScreen {
        anchors.fill: parent
        controller: window.controller
        listener: window.listener
        onDismissed: if (!window.closingDown) window.close()
    }

    // Ctrl+Q where the player is the app's only window (cinecue --play); over the main window,
    // the main window's Ctrl+Q closes both.
    Shortcut {
        sequence: "Ctrl+Q"
        enabled: window.transientParent === null
        onActivated: window.close()
    }

    property bool closingDown: false
    onClosing: {
        closingDown = true
        controller.closeSubtitlesView()
    }
}
