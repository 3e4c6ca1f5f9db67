pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// One tab's navigation stack under a bar with the current screen's title: a back button once a
// screen is pushed, and on the tab's first screen the settings button, which pushes the settings list.
// Escape, Alt+Left and Backspace go back too, when no control takes the key itself (a text field
// keeps its Backspace). The screen in front takes the keyboard focus when it is pushed or uncovered.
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

    /** Goes back to the screen below the one in front; false on the tab's first screen. */
    function goBack(): bool {
        if (stackView.depth <= 1)
            return false
        stackView.pop()
        return true
    }

    /** Goes back for the keys that mean back; whether it went. */
    function backKeyPressed(event: KeyEvent): bool {
        const back = event.key === Qt.Key_Escape || event.key === Qt.Key_Back
            || (event.key === Qt.Key_Backspace && event.modifiers === Qt.NoModifier)
            || (event.key === Qt.Key_Left && event.modifiers === Qt.AltModifier)
        return back && navigation.goBack()
    }

    Keys.onPressed: event => event.accepted = navigation.backKeyPressed(event)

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
            onClicked: navigation.goBack()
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

        /** The depth before the last push or pop. */
        property int lastDepth: 0

        anchors.fill: parent
        focus: true
        initialItem: navigation.rootScreen
        // A pushed screen, or one uncovered by a pop, takes the keys (back to the control that had them
        // last); the tab's first screen, when it is made, sees to its own focus.
        onDepthChanged: {
            const moved = depth !== lastDepth && lastDepth > 0
            lastDepth = depth
            if (moved && navigation.visible && currentItem)
                currentItem.forceActiveFocus()
        }
    }

    Component {
        id: settingsComponent
        SettingsScreen {}
    }
}
