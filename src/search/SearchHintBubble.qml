import QtQuick
import QtQuick.Controls
import Cinecue

// The search screen's first-use hint: a bubble under the search bar, its arrow pointing up at it.
// Taps elsewhere pass through it; a tap on it closes it.
Popup {
    id: hint

    /** The controller of the bubble's label. */
    required property HintLabelController labelController

    objectName: "hintPopover"
    padding: 0
    modal: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle {
        color: Theme.surface
        border.color: Theme.separator
        radius: Theme.cornerRadius
        Rectangle {
            // The bubble's arrow, up to the search bar.
            x: Theme.spacingExtraLarge
            y: -height / 2
            width: Theme.spacing
            height: Theme.spacing
            rotation: 45
            color: Theme.surface
            border.color: Theme.separator
        }
    }
    contentItem: HintLabelScreen {
        controller: hint.labelController
        TapHandler {
            onTapped: hint.close()
        }
    }
}
