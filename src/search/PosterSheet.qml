import QtQuick
import QtQuick.Controls
import Cinecue

// The poster preview as a sheet over the search screen that fades in and out. Its content is a
// poster screen made afresh for each preview the search controller presents.
Popup {
    id: sheet

    required property SearchController controller

    /** The preview's screen for the controller's current preview; none while there is none. */
    property PosterScreen posterScreen: null

    objectName: "posterSheet"
    anchors.centerIn: parent
    width: Math.min(parent.width - 2 * Theme.spacingLarge, Theme.posterSheetMaximumWidth)
    height: Math.min(parent.height - 2 * Theme.spacingLarge, Theme.posterSheetMaximumHeight)
    modal: true
    padding: 0
    // Escape is the sheet's cancel; the controller closes it.
    closePolicy: Popup.NoAutoClose
    focus: true
    onOpened: if (sheet.posterScreen) sheet.posterScreen.focusPlay()
    onClosed: sheet.controller.posterViewDismissed()
    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250 }
    }
    background: Rectangle {
        color: Theme.background
        border.color: Theme.separator
        radius: Theme.alertRadius
    }

    Connections {
        target: sheet.controller
        function onPosterControllerChanged() { sheet.showPoster() }
    }

    Component {
        id: posterComponent
        PosterScreen {
            anchors.fill: parent
        }
    }

    function showPoster() {
        if (sheet.posterScreen) {
            sheet.posterScreen.destroy()
            sheet.posterScreen = null
        }
        const preview = sheet.controller.posterController
        if (preview)
            sheet.posterScreen = posterComponent.createObject(sheet.contentItem, { controller: preview }) as PosterScreen
    }
}
