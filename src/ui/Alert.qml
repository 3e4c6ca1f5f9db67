pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The app's alert: a dark rounded card centred over its parent, an optional bold title, the message,
// and its actions in the accent colour: the default one bold, the cancel action (when it has a text)
// to its left. It draws an AlertState and reports the chosen action to it; the state's owner decides
// what the action means.
//
//     Alert { state: controller.alert }
Dialog {
    id: alert

    /** What the alert shows; the owner of the state opens and closes it. */
    required property AlertState state
    /** Dim red on black, for a dark cinema (the player's night mode). */
    property bool night: false

    objectName: "alert"
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    title: alert.state.title
    width: parent ? Math.min(parent.width - 2 * Theme.screenMargin, Theme.alertMaximumWidth)
                  : Theme.alertMaximumWidth
    padding: Theme.alertPadding
    topPadding: alert.title === "" ? Theme.alertTopPaddingWithoutTitle : Theme.spacingMedium

    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    background: Rectangle {
        color: alert.night ? Theme.playerNightSurface : Theme.alertBackground
        radius: Theme.alertRadius
        border.color: alert.night ? Theme.playerNightBorder : Theme.alertBorder
    }
    header: Label {
        visible: alert.title !== ""
        text: alert.title
        textFormat: Text.PlainText
        color: alert.night ? Theme.playerNight : Theme.alertTitle
        font.pixelSize: Theme.fontSizeTitle
        font.bold: true
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        topPadding: Theme.alertPadding
        leftPadding: Theme.alertPadding
        rightPadding: Theme.alertPadding
    }

    Label {
        objectName: "alertMessage"
        width: alert.availableWidth
        text: alert.state.message
        textFormat: Text.PlainText
        color: alert.night ? Theme.playerNight : Theme.alertMessage
        font.pixelSize: Theme.fontSizeBody
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 2 * Theme.spacing

        Row {
            id: actions
            anchors.centerIn: parent
            spacing: Theme.spacingLarge

            AlertButton {
                objectName: "alertCancelButton"
                text: alert.state.cancelText
                textColor: alert.night ? Theme.playerNight : Theme.alertAction
                visible: text !== ""
                onClicked: alert.state.choose(false)
            }
            AlertButton {
                objectName: "alertDefaultButton"
                isDefault: true
                textColor: alert.night ? Theme.playerNight : Theme.alertAction
                text: alert.state.defaultText
                onClicked: alert.state.choose(true)
            }
        }
    }

    /** Opens or closes the popup as the state says. */
    function follow() {
        if (alert.state && alert.state.visible)
            alert.open()
        else
            alert.close()
    }

    Connections {
        target: alert.state
        function onVisibleChanged() { alert.follow() }
    }
    onStateChanged: follow()
    Component.onCompleted: follow()
}
