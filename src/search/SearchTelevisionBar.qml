pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The search screen's season and episode bar, shown in TV mode; the screen fades it in and out.
Rectangle {
    id: televisionBar

    required property SearchController controller
    /** Takes the keyboard focus when a field is done. */
    required property Item focusSink

    objectName: "televisionBar"
    height: Theme.searchTelevisionBarHeight
    color: Theme.surface
    visible: controller.televisionBarVisible
    opacity: 0

    component NumberField: TextField {
        width: (televisionBar.width - 2 * Theme.spacing - 2 * Theme.spacingMedium - seasonLabel.width - episodeLabel.width - Theme.spacing) / 2
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.primaryText
        placeholderTextColor: Theme.secondaryText
        font.pixelSize: Theme.fontSizeBody
        inputMethodHints: Qt.ImhDigitsOnly
        validator: televisionBar.controller.viewLoaded ? televisionBar.controller.numberFieldValidator : null
        EnterKey.type: televisionBar.controller.returnKeyIsSearch ? Qt.EnterKeySearch : Qt.EnterKeyDone
        selectByMouse: true
        onActiveFocusChanged: if (activeFocus) televisionBar.controller.textFieldDidBeginEditing()
        onAccepted: {
            televisionBar.focusSink.forceActiveFocus()
            televisionBar.controller.textFieldShouldReturn()
        }
    }
    component FieldLabel: Label {
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.secondaryText
        font.pixelSize: Theme.fontSizeBody
        Accessible.ignored: true
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        spacing: Theme.spacingMedium

        FieldLabel {
            id: seasonLabel
            text: qsTr("Season")
        }
        NumberField {
            objectName: "seasonField"
            Accessible.name: qsTr("Season")
            text: televisionBar.controller.seasonText
            onTextEdited: televisionBar.controller.seasonText = text
        }
        Item {
            width: Theme.spacing - Theme.spacingMedium
            height: 1
        }
        FieldLabel {
            id: episodeLabel
            text: qsTr("Episode")
        }
        NumberField {
            objectName: "episodeField"
            Accessible.name: qsTr("Episode")
            text: televisionBar.controller.episodeText
            onTextEdited: televisionBar.controller.episodeText = text
        }
    }
}
