import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Cinecue

// The go-to-time entry: the person types the film's current time (H:MM:SS) and the player jumps
// there; the entry stays open when the text is no time.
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
            text: entry.wrong ? qsTr("Type the film's time as hours, minutes and seconds, such as 1:02:13.")
                              : qsTr("Type the film's time now (H:MM:SS).")
            color: entry.night ? Theme.playerNightDim : Theme.alertMessage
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
            placeholderText: qsTr("H:MM:SS")
            inputMethodHints: Qt.ImhPreferNumbers | Qt.ImhNoPredictiveText
            validator: RegularExpressionValidator { regularExpression: /[0-9:]{0,9}/ }
            color: entry.night ? Theme.playerNight : Theme.primaryText
            Material.accent: entry.night ? Theme.playerNight : Theme.accent
            Accessible.name: qsTr("Film time")
            onAccepted: entry.go()
            onTextEdited: entry.wrong = false
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingLarge
            AlertButton {
                objectName: "goToTimeCancel"
                text: qsTr("Cancel")
                textColor: entry.night ? Theme.playerNight : Theme.alertAction
                onClicked: entry.close()
            }
            AlertButton {
                objectName: "goToTimeGo"
                isDefault: true
                text: qsTr("Go")
                textColor: entry.night ? Theme.playerNight : Theme.alertAction
                onClicked: entry.go()
            }
        }
    }
}
