pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Cinecue

// The tab interface: search at index 0, the library at index 1, each with its own navigation
// stack. The controller's selected index and the tab bar follow each other.
Page {
    id: screen

    required property MainTabsController controller

    background: Rectangle {
        color: Theme.background
    }

    // The keys that go back work from the tab bar too, on the tab shown.
    Keys.onPressed: event => event.accepted = (tabs.children[tabs.currentIndex] as NavigationStack)?.backKeyPressed(event) ?? false

    // A link from outside: the library tab (the controller has selected it) shows its first screen,
    // whose controller imports the link.
    Connections {
        target: screen.controller
        function onLibraryLinkReceived() {
            libraryTab.stack.pop(null, StackView.Immediate)
        }
    }

    StackLayout {
        id: tabs
        anchors.fill: parent
        currentIndex: screen.controller.selectedIndex

        NavigationStack {
            id: searchTab
            objectName: "searchTab"
            rootScreen: Component {
                SearchScreen {
                    controller: App.createSearchController()
                    hintController: App.createHintLabelController()
                    onSubtitleServiceSettingsRequested: searchTab.openSubtitleServiceSettings()
                }
            }
        }

        NavigationStack {
            id: libraryTab
            objectName: "libraryTab"
            rootScreen: Component {
                LibraryScreen {
                    controller: App.createLibraryController(screen.controller)
                }
            }
            leadingBarButton: ToolButton {
                objectName: "importButton"
                icon.source: "../library/icons/import.svg"
                icon.color: Theme.primaryText
                icon.width: 24
                icon.height: 24
                Accessible.name: qsTr("Import subtitles")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Import subtitles")
                onClicked: (libraryTab.stack.get(0) as LibraryScreen)?.selectUpload()
            }
        }
    }

    footer: TabBar {
        id: tabBar
        objectName: "mainTabBar"

        position: TabBar.Footer
        currentIndex: screen.controller.selectedIndex
        onCurrentIndexChanged: screen.controller.selectedIndex = currentIndex

        background: Rectangle {
            color: Theme.surface
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: 1
                color: Theme.separator
            }
        }

        TabButton {
            objectName: "searchTabButton"
            text: qsTr("Search")
            icon.source: "icons/search.svg"
            display: AbstractButton.TextUnderIcon
            font.capitalization: Font.MixedCase
        }
        TabButton {
            objectName: "libraryTabButton"
            text: qsTr("Library")
            icon.source: "icons/library.svg"
            display: AbstractButton.TextUnderIcon
            font.capitalization: Font.MixedCase
        }
    }
}
