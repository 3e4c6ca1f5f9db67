pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The app's alert: a dark rounded card centred over its parent, an optional bold title, the message,
// and its actions in the accent colour: the default one bold, the cancel action (when it has a text)
// to its left. It draws an AlertState and reports the chosen action to it; the state's owner decides
// what the action means.
//
// On the keyboard: Return and Enter choose the default action, Escape the cancel action (or, without
// one, the only action), Space the action that has the focus (the default one when the alert opens),
// Tab and Shift+Tab move between the actions.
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
    focus: true
    // Escape is one of the keys below: it answers the alert rather than only closing it.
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

    footer: FocusScope {
        id: footerScope
        implicitHeight: actions.implicitHeight + 2 * Theme.spacing
        focus: true

        /** Return and Enter choose the default action, Escape the cancel one (without one, the only one). */
        function answerKey(event: KeyEvent) {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                alert.state.choose(true)
            else if (event.key === Qt.Key_Escape)
                alert.state.choose(!cancelButton.visible)
            else
                return
            event.accepted = true
        }

        Row {
            id: actions
            anchors.centerIn: parent
            spacing: Theme.spacingLarge

            AlertButton {
                id: cancelButton
                objectName: "alertCancelButton"
                text: alert.state.cancelText
                textColor: alert.night ? Theme.playerNight : Theme.alertAction
                visible: text !== ""
                KeyNavigation.tab: defaultButton
                KeyNavigation.backtab: defaultButton
                Keys.onPressed: (event) => footerScope.answerKey(event)
                onClicked: alert.state.choose(false)
            }
            AlertButton {
                id: defaultButton
                objectName: "alertDefaultButton"
                isDefault: true
                focus: true
                textColor: alert.night ? Theme.playerNight : Theme.alertAction
                text: alert.state.defaultText
                KeyNavigation.tab: cancelButton.visible ? cancelButton : null
                KeyNavigation.backtab: cancelButton.visible ? cancelButton : null
                Keys.onPressed: (event) => footerScope.answerKey(event)
                onClicked: alert.state.choose(true)
            }
        }

        // Nothing else goes through to the screen below while the alert is up.
        Keys.onPressed: (event) => {
            footerScope.answerKey(event)
            event.accepted = true
        }

        // Each time the alert opens, its default action has the focus, whatever had it before.
        Connections {
            target: alert
            function onOpened() { defaultButton.forceActiveFocus(Qt.TabFocusReason) }
        }
    }

    // The keyboard goes back to where it was (a list, a search field) once the alert is answered.
    property Item focusBefore: null
    onAboutToShow: alert.focusBefore = alert.parent ? alert.parent.Window.activeFocusItem : null
    onClosed: {
        if (alert.focusBefore)
            alert.focusBefore.forceActiveFocus()
        alert.focusBefore = null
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
