import QtQuick
import QtQuick.Controls
import Cinecue

// The app's window. Its root screen, the intro, comes first; when its title has finished, the step
// "begin" brings the tab interface up over it.
ApplicationWindow {
    id: window

    width: 390
    height: 844
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    title: "Cinecue"
    color: Theme.background

    /** The step "begin": the tab interface over the root screen. */
    function begin() {
        const controller = App.begin()
        if (stack.depth === 1)
            stack.push(tabsComponent, { controller: controller }, StackView.Immediate)
    }

    StackView {
        id: stack
        objectName: "windowStack"
        anchors.fill: parent
        initialItem: IntroScreen {
            controller: App.createIntroController()
            onBeginRequested: window.begin()
        }
    }

    // Ctrl+Q, in the player's window too.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: App.quit()
    }

    Component {
        id: tabsComponent
        MainTabsScreen {}
    }
}
