import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Cinecue

// The go-to-time entry: the person types the film's current time (HH:MM:SS) and the player jumps
// there; the entry stays open when the text is no time. Return and Enter go, Escape cancels, Tab
// moves between the field and the two actions, Space presses the focused action.
Popup {
    id: entry

    property bool night: false
    /** The time the field starts with (the clock's film time). */
    property string initialText
    required property PlayerController controller

    objectName: "goToTimeEntry"
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(parent.width - 2 * Theme.screenMargin, Theme.alertMaximumWidth)
                  : Theme.alertMaximumWidth
    padding: Theme.alertPadding

    property bool wrong: false
    onAboutToShow: {
        wrong = false
        field.text = initialText
        field.selectAll()
        field.forceActiveFocus()
    }
    function go() {
        if (entry.controller.goToTime(field.text))
            entry.close()
        else
            entry.wrong = true
    }

    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    background: Rectangle {
        color: entry.night ? Theme.playerNightSurface : Theme.alertBackground
        radius: Theme.alertRadius
        border.color: entry.night ? Theme.playerNightBorder : Theme.alertBorder
    }

    Column {
        width: entry.availableWidth
        spacing: Theme.spacingMedium

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                entry.go()
            else if (event.key === Qt.Key_Escape)
                entry.close()
            else
                return
            event.accepted = true
        }

        Label {
            width: parent.width
            text: qsTr("Go to time")
            color: entry.night ? Theme.playerNight : Theme.alertTitle
            font.pixelSize: Theme.fontSizeTitle
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            width: parent.width
            objectName: "goToTimeInstruction"
            text: entry.wrong ? qsTr("Type the film's time as hours, minutes and seconds, such as 01:02:13.")
                              : qsTr("Type the film's time now (HH:MM:SS).")
            color: entry.night ? Theme.playerNight : Theme.alertMessage
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        TextField {
            id: field
            objectName: "goToTimeField"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 180)
            horizontalAlignment: TextInput.AlignHCenter
            font.pixelSize: Theme.fontSizeHeadline
            placeholderText: qsTr("HH:MM:SS")
            inputMethodHints: Qt.ImhPreferNumbers | Qt.ImhNoPredictiveText
            validator: RegularExpressionValidator { regularExpression: /[0-9:]{0,9}/ }
            color: entry.night ? Theme.playerNight : Theme.primaryText
            // The chosen text stays red on dark red at night: no white, no bright block.
            selectionColor: entry.night ? Theme.playerNightBorder : Theme.accent
            selectedTextColor: entry.night ? Theme.playerNightRed : Theme.primaryText
            placeholderTextColor: entry.night ? Theme.playerNightDim : Theme.secondaryText
            Material.accent: entry.night ? Theme.playerNight : Theme.accent
            Accessible.name: qsTr("Film time")
            KeyNavigation.tab: cancelButton
            KeyNavigation.backtab: goButton
            onTextEdited: entry.wrong = false
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingLarge
            AlertButton {
                id: cancelButton
                objectName: "goToTimeCancel"
                KeyNavigation.tab: goButton
                KeyNavigation.backtab: field
                text: qsTr("Cancel")
                textColor: entry.night ? Theme.playerNight : Theme.alertAction
                onClicked: entry.close()
            }
            AlertButton {
                id: goButton
                objectName: "goToTimeGo"
                KeyNavigation.tab: field
                KeyNavigation.backtab: cancelButton
                isDefault: true
                text: qsTr("Go")
                textColor: entry.night ? Theme.playerNight : Theme.alertAction
                onClicked: entry.go()
            }
        }
    }
}
