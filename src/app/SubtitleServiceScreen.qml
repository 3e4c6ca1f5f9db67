pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// Settings → "Subtitle service": the interface the app searches and downloads through, and the REST
// API's key. An entered key is shown only masked; a new one is typed into a password field.
Page {
    id: screen

    required property SubtitleServiceSettingsController controller

    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
    }

    title: qsTr("Subtitle service")

    background: Rectangle {
        color: Theme.background
    }

    component Heading: Label {
        width: parent.width
        wrapMode: Text.WordWrap
        color: Theme.secondaryText
        font.pixelSize: Theme.fontSizeCaption
        font.capitalization: Font.AllUppercase
    }

    component Explanation: Label {
        width: parent.width
        wrapMode: Text.WordWrap
        lineHeight: 1.2
        color: Theme.secondaryText
        font.pixelSize: Theme.fontSizeBody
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

            Heading {
                text: qsTr("Interface")
            }
            RadioButton {
                objectName: "restProvider"
                width: parent.width
                leftPadding: 0
                text: qsTr("REST API (recommended)")
                checked: screen.controller.restProvider
                onToggled: screen.controller.restProvider = true
            }
            RadioButton {
                objectName: "xmlRpcProvider"
                width: parent.width
                leftPadding: 0
                text: qsTr("Classic XML-RPC interface")
                checked: !screen.controller.restProvider
                onToggled: screen.controller.restProvider = false
            }
            Explanation {
                text: screen.controller.restProvider
                      ? qsTr("Gives whole subtitle files to everyone, with a daily download allowance. It needs an API key.")
                      : qsTr("Gives whole subtitle files to paying members only; others get a short notice instead.")
            }

            // The key is the REST API's alone: the classic interface needs none.
            Column {
                objectName: "apiKeySection"
                width: parent.width
                spacing: Theme.spacing
                visible: screen.controller.restProvider

                Item {
                    width: parent.width
                    height: Theme.spacing
                }
                Heading {
                    text: qsTr("API key")
                }
                Label {
                    objectName: "apiKeyState"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    color: Theme.primaryText
                    font.pixelSize: Theme.fontSizeAction
                    text: {
                        switch (screen.controller.keySource) {
                        case SubtitleServiceSettingsController.EnteredKey:
                            return qsTr("Your key: %1").arg(screen.controller.maskedApiKey)
                        case SubtitleServiceSettingsController.BuildKey:
                            return qsTr("The key that came with Cinecue")
                        case SubtitleServiceSettingsController.OverrideKey:
                            return qsTr("A key set for this run")
                        default:
                            return qsTr("No key set")
                        }
                    }
                    textFormat: Text.PlainText
                }
                Label {
                    objectName: "ownKeyNotUsed"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    visible: screen.controller.hasOwnApiKey
                             && screen.controller.keySource !== SubtitleServiceSettingsController.EnteredKey
                    color: Theme.secondaryText
                    font.pixelSize: Theme.fontSizeBody
                    text: qsTr("Your key (%1) is kept, but not used in this run.").arg(screen.controller.maskedApiKey)
                    textFormat: Text.PlainText
                }
                TextField {
                    id: keyField
                    objectName: "apiKeyField"
                    width: parent.width
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    placeholderText: qsTr("Enter your own API key")
                    Accessible.name: qsTr("API key")
                    onAccepted: saveButton.clicked()
                }
                // A label too long for one line with the other button moves below it, whole.
                Flow {
                    width: parent.width
                    spacing: Theme.spacing
                    Button {
                        id: saveButton
                        objectName: "saveApiKey"
                        width: Math.min(implicitWidth, parent.width)
                        text: qsTr("Save key")
                        enabled: keyField.text.trim().length > 0
                        onClicked: {
                            if (screen.controller.saveApiKey(keyField.text))
                                keyField.clear()
                        }
                    }
                    Button {
                        objectName: "removeApiKey"
                        width: Math.min(implicitWidth, parent.width)
                        text: qsTr("Remove my key")
                        flat: true
                        visible: screen.controller.hasOwnApiKey
                        onClicked: screen.controller.removeApiKey()
                    }
                }
                Explanation {
                    text: qsTr("A key is free with an account on opensubtitles.com. Yours is kept in Cinecue's settings on this device.")
                }
            }
        }
    }
}
