pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// One tab's navigation stack under a bar with the current screen's title: a back button once a
// screen is pushed, and on the tab's first screen the settings button, which pushes the settings list.
Page {
    id: navigation

    /** The tab's first screen. */
    required property Component rootScreen
    /** A button of the first screen, at the bar's left while that screen shows; none by default. */
    property Item leadingBarButton: null
    readonly property StackView stack: stackView

    /** Shows the settings list on this tab. */
    function openSettings() {
        stackView.push(settingsComponent, { controller: App.createSettingsController() })
    }

    /** Shows Settings → "Subtitle service" on this tab, over the settings list. */
    function openSubtitleServiceSettings() {
        stackView.pop(null, StackView.Immediate)
        stackView.push(settingsComponent, { controller: App.createSettingsController() },
                       StackView.Immediate)
        const settings = stackView.currentItem as SettingsScreen
        settings.openSubtitleService()
    }

    background: Rectangle {
        color: Theme.background
    }

    header: ToolBar {
        id: bar

        implicitHeight: 50
        background: Rectangle {
            color: Theme.surface
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.separator
            }
        }

        ToolButton {
            id: backButton
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            visible: stackView.depth > 1
            icon.source: "icons/back.svg"
            icon.color: Theme.primaryText
            icon.width: 22
            icon.height: 22
            Accessible.name: qsTr("Back")
            onClicked: stackView.pop()
        }

        Item {
            id: leadingButton
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: navigation.leadingBarButton ? navigation.leadingBarButton.width : 0
            height: navigation.leadingBarButton ? navigation.leadingBarButton.height : 0
            visible: stackView.depth === 1
            children: navigation.leadingBarButton ? [navigation.leadingBarButton] : []
        }

        Label {
            objectName: "barTitle"
            anchors.centerIn: parent
            width: parent.width - 2 * Math.max(backButton.width, settingsButton.width, leadingButton.width)
                   - Theme.spacingLarge
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: (stackView.currentItem as Page)?.title ?? ""
            textFormat: Text.PlainText
            color: Theme.primaryText
            font.bold: true
            font.pixelSize: Theme.fontSizeAction
        }

        ToolButton {
            id: settingsButton
            objectName: "settingsButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: stackView.depth === 1
            icon.source: "icons/gear.svg"
            icon.color: Theme.primaryText
            icon.width: 24
            icon.height: 24
            Accessible.name: qsTr("Settings")
            onClicked: navigation.openSettings()
        }
    }

    StackView {
        id: stackView
        anchors.fill: parent
        initialItem: navigation.rootScreen
    }

    Component {
        id: settingsComponent
        SettingsScreen {}
    }
}
