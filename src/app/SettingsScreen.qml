pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Cinecue

// The settings list: a static list of rows, each leading to its own screen in this tab's stack.
// Rows run, with their separators, to the screen's edges.
Page {
    id: screen

    required property SettingsController controller

    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
    }

    title: qsTr("Settings")

    /** Shows the "Subtitle service" screen over this list. */
    function openSubtitleService() {
        screen.push(subtitleServiceComponent, { controller: App.createSubtitleServiceController() })
    }

    function push(component: Component, properties: var) {
        screen.StackView.view.push(component, properties)
    }

    background: Rectangle {
        color: Theme.background
    }

    component SettingsRow: ItemDelegate {
        id: row

        height: Theme.listRowHeight
        // A Tab stop of its own, marked while it has the keyboard; Return opens it as Space does.
        focusPolicy: Qt.StrongFocus
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        leftPadding: Theme.spacingLarge
        rightPadding: Theme.spacing
        topPadding: 0
        bottomPadding: 0
        Accessible.name: text

        background: Rectangle {
            color: row.down || row.visualFocus ? Theme.pressed : Theme.background
            border.width: row.visualFocus ? Theme.focusRingWidth : 0
            border.color: Theme.focusRing
            Rectangle {
                x: Theme.listSeparatorInset
                width: parent.width - x
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.separator
            }
        }

        contentItem: RowLayout {
            spacing: Theme.spacingMedium
            Label {
                Layout.fillWidth: true
                text: row.text
                elide: Text.ElideRight
                color: Theme.primaryText
                font.pixelSize: Theme.fontSizeAction
            }
            Image {
                source: "icons/chevron.svg"
                sourceSize.width: 16
                sourceSize.height: 16
                opacity: 0.5
                Accessible.ignored: true
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: rows.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows
            objectName: "settingsRows"
            width: parent.width

            SettingsRow {
                objectName: "languagesRow"
                width: rows.width
                text: qsTr("Search languages")
                onClicked: screen.push(languageComponent, {
                    controller: App.createSearchLanguagesController()
                })
            }
            SettingsRow {
                objectName: "encodingRow"
                width: rows.width
                text: qsTr("Import encoding")
                onClicked: screen.push(uploadEncodingComponent, {
                    controller: App.createImportEncodingController()
                })
            }
            SettingsRow {
                objectName: "subtitleServiceRow"
                width: rows.width
                text: qsTr("Subtitle service")
                onClicked: screen.openSubtitleService()
            }
            SettingsRow {
                objectName: "signInRow"
                width: rows.width
                text: qsTr("Sign in to OpenSubtitles")
                onClicked: screen.push(loginComponent, { controller: screen.controller.createSignInController() })
            }
            SettingsRow {
                objectName: "aboutRow"
                width: rows.width
                text: qsTr("About Cinecue")
                onClicked: screen.push(infoComponent, { title: text, controller: App.createInfoController() })
            }
        }
    }

    Component {
        id: infoComponent
        InfoScreen {}
    }

    Component {
        id: uploadEncodingComponent
        ImportEncodingScreen {}
    }

    Component {
        id: languageComponent
        SearchLanguagesScreen {}
    }

    Component {
        id: subtitleServiceComponent
        SubtitleServiceScreen {}
    }

    Component {
        id: loginComponent
        SignInScreen {}
    }
}
