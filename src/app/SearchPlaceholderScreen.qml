import QtQuick
import QtQuick.Controls
import Cinecue

// The search tab's first screen until searching comes: it says what the tab is for and, like the
// search screen, delivers a link held since launch once it has loaded.
Page {
    id: screen

    title: qsTr("Search")

    // Once the view has loaded, and only after the whole tab interface is up: a link delivered
    // while the tab interface is still being made would reach no library screen.
    Timer {
        running: true
        interval: 0
        onTriggered: LUMAppDelegate.checkPending()
    }

    background: Rectangle {
        color: Theme.background
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.screenMargin, 480)
        spacing: Theme.spacingLarge

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "icons/search.svg"
            sourceSize.width: 56
            sourceSize.height: 56
            opacity: 0.45
            Accessible.ignored: true
        }

        Label {
            objectName: "searchHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Search films and series")
            color: Theme.secondaryText
            font.pixelSize: Theme.fontSizeAction
        }
    }
}
