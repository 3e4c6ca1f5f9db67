import QtQuick
import QtQuick.Controls
import Cinecue

// The search screen's bar: the title field, Search, and Cancel while the search bar is in use.
Rectangle {
    id: bar

    required property SearchController controller
    /** Takes the keyboard focus when the field gives it up. */
    required property Item focusSink

    objectName: "searchBar"
    height: Theme.searchBarHeight
    color: Theme.surface

    Connections {
        target: bar.controller
        function onSearchBarResignRequested() {
            if (searchField.activeFocus)
                bar.focusSink.forceActiveFocus()
            else if (searchField.focus)
                // A popup holds the keyboard (the notice's "Search anyway"): when it closes, the
                // keyboard must not come back to the field and start editing again.
                bar.focusSink.focus = true
        }
    }

    TextField {
        id: searchField
        objectName: "searchField"
        anchors.left: parent.left
        anchors.right: searchButton.left
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: qsTr("Film or series title")
        placeholderTextColor: Theme.secondaryText
        color: Theme.primaryText
        font.pixelSize: Theme.fontSizeAction
        inputMethodHints: Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeySearch
        selectByMouse: true
        Accessible.name: qsTr("Film or series title")
        text: bar.controller.searchText
        onTextEdited: bar.controller.searchText = text
        onActiveFocusChanged: {
            if (activeFocus)
                bar.controller.searchBarTextDidBeginEditing()
            else
                bar.controller.keyboardDidHide()
        }
        onAccepted: bar.controller.searchBarSearchButtonClicked()
        Keys.onEscapePressed: bar.controller.searchBarCancelButtonClicked()
    }

    Button {
        id: searchButton
        objectName: "searchButton"
        anchors.right: cancelButton.visible ? cancelButton.left : parent.right
        anchors.rightMargin: Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Search", "the search bar's button")
        flat: true
        focusPolicy: Qt.NoFocus
        font.capitalization: Font.MixedCase
        Accessible.name: text
        onClicked: bar.controller.searchBarSearchButtonClicked()
    }

    Button {
        id: cancelButton
        objectName: "cancelButton"
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter
        // Also while a search runs: Cancel ends it.
        visible: bar.controller.cancelButtonVisible || bar.controller.searching
        text: qsTr("Cancel")
        flat: true
        focusPolicy: Qt.NoFocus
        font.capitalization: Font.MixedCase
        Accessible.name: text
        onClicked: bar.controller.searchBarCancelButtonClicked()
    }
}
