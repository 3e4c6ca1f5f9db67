pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Cinecue

// Listening to the film: while it listens, the elapsed time, a quiet level meter, the choice to
// follow the film after the lock and a way to cancel; when it could not lock or hear, what went
// wrong in plain words. A lock needs no panel
// (the player shows a brief message). Over everything, taking every tap and key while it is up: its
// actions are answered as an alert's (Return and Enter the default "OK", Escape "Cancel" or "OK",
// Space the focused action, Tab between the actions).
FocusScope {
    id: view

    required property ListenController listener
    property bool night: false
    /** Over the start overlay, nothing shows behind the panel; over a running player, the cues dimly. */
    property bool opaque: false

    readonly property bool listening: view.listener !== null
                                      && view.listener.state === ListenController.Listening
    readonly property bool failed: view.listener !== null
                                   && (view.listener.state === ListenController.CannotLock
                                       || view.listener.state === ListenController.NoMicrophone
                                       || view.listener.state === ListenController.AccessRefused)

    objectName: "listenView"
    visible: listening || failed

    /** The keys of an alert, for the panel that is up. */
    function answerKey(event: KeyEvent) {
        if (event.key === Qt.Key_Escape) {
            if (view.listening)
                view.listener.cancel()
            else
                view.listener.dismiss()
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && view.failed) {
            view.listener.dismiss()
        }
        event.accepted = true
    }
    // Hidden, it lets the keys through to the player, should it still hold the focus.
    Keys.onPressed: (event) => { if (view.visible) view.answerKey(event) }

    // The panel's main action has the focus as soon as it shows: "Cancel" while listening, then "OK".

    Rectangle {
        anchors.fill: parent
        color: view.opaque ? Theme.playerBackground : Theme.playerListenScrim
    }
    MouseArea {
        // Nothing below takes taps or swipes while this is up.
        anchors.fill: parent
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.screenMargin, Theme.alertMaximumWidth)
        height: content.implicitHeight + 2 * Theme.alertPadding
        radius: Theme.alertRadius
        color: view.night ? Theme.playerNightSurface : Theme.alertBackground
        border.color: view.night ? Theme.playerNightBorder : Theme.alertBorder
        border.width: Theme.borderWidth

        Column {
            id: content
            x: Theme.alertPadding
            y: Theme.alertPadding
            width: card.width - 2 * Theme.alertPadding
            spacing: Theme.spacing

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.spacingMedium
                PlayerIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "microphone"
                    night: view.night
                    implicitWidth: 22
                    implicitHeight: 22
                    // Breathes gently with the sound while listening.
                    opacity: view.listening ? 0.55 + 0.45 * (view.listener?.level ?? 0) : 0.55
                }
                Label {
                    objectName: "listenTitle"
                    width: Math.min(implicitWidth, content.width - 30)
                    text: view.listening ? view.listener.listeningText : (view.listener?.message ?? "")
                    color: view.night ? Theme.playerNight : Theme.alertTitle
                    font.pixelSize: Theme.fontSizeTitle
                    font.bold: !view.listening
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            // The level meter: a thin line that fills with the loudness heard.
            Rectangle {
                objectName: "levelMeter"
                visible: view.listening
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 220)
                height: 4
                radius: 2
                color: view.night ? Theme.playerNightBorder : Theme.separator
                Rectangle {
                    height: parent.height
                    radius: parent.radius
                    width: parent.width * (view.listener?.level ?? 0)
                    color: view.night ? Theme.playerNightDim : Theme.secondaryText
                }
            }

            Label {
                objectName: "listenDetail"
                width: parent.width
                text: view.listening ? qsTr("Let the film play where the device can hear its dialogue. "
                                            + "This takes up to a minute and a half.")
                                     : (view.listener?.detail ?? "")
                color: view.night ? Theme.playerNight : Theme.alertMessage
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                objectName: "listenPrivacy"
                visible: view.listening
                width: parent.width
                text: qsTr("Nothing is recorded: the sound is used on this device as it comes, then dropped.")
                color: view.night ? Theme.playerNightDim : Theme.secondaryText
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            // Following the film: the person's choice, kept for the next time.
            Switch {
                id: followSwitch
                objectName: "followSwitch"
                visible: view.listening
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                text: qsTr("Follow the film")
                checked: view.listener?.follow ?? false
                focusPolicy: Qt.TabFocus
                KeyNavigation.tab: cancelButton
                KeyNavigation.backtab: cancelButton
                Material.accent: view.night ? Theme.playerNight : Theme.accent
                Material.foreground: view.night ? Theme.playerNight : Theme.alertTitle
                font.pixelSize: Theme.fontSizeAction
                Accessible.name: text
                onToggled: {
                    view.listener.follow = followSwitch.checked
                    followSwitch.checked = Qt.binding(() => view.listener?.follow ?? false)
                }
            }
            Label {
                objectName: "followHint"
                visible: view.listening
                width: parent.width
                text: qsTr("Once in step, listens for a few seconds every minute to keep the subtitles with "
                           + "the film, also after a pause or a skip.")
                color: view.night ? Theme.playerNightDim : Theme.secondaryText
                font.pixelSize: Theme.fontSizeCaption
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.spacingLarge
                AlertButton {
                    id: cancelButton
                    objectName: "listenCancel"
                    visible: view.listening
                    KeyNavigation.tab: followSwitch
                    KeyNavigation.backtab: followSwitch
                    text: qsTr("Cancel")
                    textColor: view.night ? Theme.playerNight : Theme.alertAction
                    onClicked: view.listener.cancel()
                    onVisibleChanged: if (visible) forceActiveFocus(Qt.TabFocusReason)
                }
                AlertButton {
                    id: retryButton
                    objectName: "listenRetry"
                    visible: view.listener !== null && view.listener.state === ListenController.CannotLock
                    KeyNavigation.tab: dismissButton
                    KeyNavigation.backtab: dismissButton
                    text: qsTr("Try again")
                    textColor: view.night ? Theme.playerNight : Theme.alertAction
                    onClicked: view.listener.listen()
                }
                AlertButton {
                    id: dismissButton
                    objectName: "listenDismiss"
                    visible: view.failed
                    isDefault: true
                    KeyNavigation.tab: retryButton.visible ? retryButton : null
                    KeyNavigation.backtab: retryButton.visible ? retryButton : null
                    text: qsTr("OK")
                    textColor: view.night ? Theme.playerNight : Theme.alertAction
                    onClicked: view.listener.dismiss()
                    onVisibleChanged: if (visible) forceActiveFocus(Qt.TabFocusReason)
                }
            }
        }
    }
}
