pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Cinecue

// The subtitle service's sign-in screen. With the classic interface it tells the user that no account
// is needed. With the REST API it signs in to an optional account for the larger daily download
// allowance, shows the day's remaining downloads and signs out. The password and the session are kept
// in the system's secret store; where there is none, a quiet line says that they are not.
Page {
    id: screen

    required property SignInController controller

    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
    }

    title: qsTr("Sign in to OpenSubtitles")

    background: Rectangle {
        color: Theme.background
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 2 * content.y
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: (parent.width - width) / 2
            y: Theme.screenMargin
            width: Math.min(parent.width - 2 * Theme.screenMargin, 520)
            spacing: Theme.spacing

            Label {
                objectName: "loginHeading"
                width: parent.width
                wrapMode: Text.WordWrap
                text: !screen.controller.accountAvailable ? qsTr("No account needed")
                      : screen.controller.signedIn ? qsTr("Signed in as %1").arg(screen.controller.userName)
                      : qsTr("Account (optional)")
                textFormat: Text.PlainText
                color: Theme.primaryText
                font.bold: true
                font.pixelSize: Theme.fontSizeHeadline
            }

            Label {
                objectName: "loginText"
                width: parent.width
                wrapMode: Text.WordWrap
                lineHeight: 1.2
                text: !screen.controller.accountAvailable
                      ? qsTr("Cinecue searches the OpenSubtitles database without an account. There is nothing to sign in to: search for a film or series and pick its subtitles.")
                      : screen.controller.signedIn
                        ? (screen.controller.remainingDownloads >= 0
                           ? qsTr("Downloads left today: %1 of %2.").arg(screen.controller.remainingDownloads)
                                 .arg(screen.controller.allowedDownloads >= 0 ? screen.controller.allowedDownloads : "?")
                           : qsTr("The day's downloads left are not known yet."))
                        : qsTr("Searching needs no account. Signed in, you get the larger daily download allowance of your opensubtitles.com account.")
                color: Theme.secondaryText
                font.pixelSize: Theme.fontSizeAction
            }

            Label {
                objectName: "loginStoreNote"
                width: parent.width
                wrapMode: Text.WordWrap
                visible: screen.controller.accountAvailable && !screen.controller.secretsKept
                text: qsTr("This system has no secret store, so your password is not kept: you sign in again after Cinecue restarts.")
                color: Theme.secondaryText
                font.pixelSize: Theme.fontSizeBody
            }

            TextField {
                id: nameField
                objectName: "userNameField"
                width: parent.width
                visible: screen.controller.accountAvailable && !screen.controller.signedIn
                text: screen.controller.userName
                placeholderText: qsTr("User name")
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                Accessible.name: placeholderText
            }
            TextField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                visible: nameField.visible
                echoMode: TextInput.Password
                placeholderText: qsTr("Password")
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                Accessible.name: placeholderText
                onAccepted: signInButton.clicked()
            }
            Label {
                objectName: "loginError"
                width: parent.width
                wrapMode: Text.WordWrap
                visible: text.length > 0 && screen.controller.accountAvailable
                text: screen.controller.errorMessage
                textFormat: Text.PlainText
                color: Theme.primaryText
                font.pixelSize: Theme.fontSizeBody
            }
            RowLayout {
                width: parent.width
                visible: screen.controller.accountAvailable
                Button {
                    id: signInButton
                    objectName: "signInButton"
                    visible: !screen.controller.signedIn
                    enabled: !screen.controller.busy && nameField.text.trim().length > 0 && passwordField.text.length > 0
                    text: qsTr("Sign in")
                    onClicked: {
                        screen.controller.signIn(nameField.text, passwordField.text)
                        passwordField.clear()
                    }
                }
                Button {
                    objectName: "signOutButton"
                    visible: screen.controller.signedIn
                    enabled: !screen.controller.busy
                    text: qsTr("Sign out")
                    onClicked: screen.controller.signOut()
                }
                BusyIndicator {
                    running: screen.controller.busy
                    visible: running
                    Layout.preferredHeight: 32
                    Layout.preferredWidth: 32
                }
                Item {
                    Layout.fillWidth: true
                }
            }
        }
    }
}
