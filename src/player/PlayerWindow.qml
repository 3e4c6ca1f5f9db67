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
    color: Theme.playerBackground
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
