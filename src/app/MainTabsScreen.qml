pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Cinecue

// The tab interface: search at index 0, the library at index 1, each with its own navigation
// stack. The controller's selected index and the tab bar follow each other.
Page {
    id: screen

    required property LUMMainTabBarController controller

    background: Rectangle {
        color: Theme.background
    }

    // A link from outside: the library tab (the controller has selected it) shows its first screen
    // and imports the link there.
    Connections {
        target: screen.controller
        function onLibraryLinkReceived(url: url, thumbURL: url, title: string) {
            const stack = libraryTab.stack
            stack.pop(null, StackView.Immediate)
            const library = stack.get(0) as LibraryPlaceholderScreen
            if (library)
                library.handleOpenURL(url, thumbURL, title)
        }
    }

    StackLayout {
        id: tabs
        anchors.fill: parent
        currentIndex: screen.controller.selectedIndex

        NavigationStack {
            objectName: "searchTab"
            rootScreen: Component {
                SearchScreen {
                    controller: LUMAppDelegate.createSearchController()
                }
            }
        }

        NavigationStack {
            id: libraryTab
            objectName: "libraryTab"
            rootScreen: Component {
                LibraryPlaceholderScreen {}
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
