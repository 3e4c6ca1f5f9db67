import QtQuick
import Cinecue

// The window's root screen: all black. Once it is up it asks for the step "begin" at once.
Item {
    id: root

    /** The tab interface should come up over this screen. */
    signal beginRequested()

    Component.onCompleted: LUMAppDelegate.rootScreenShown()

    // At once, but after the window's stack has finished taking this screen in.
    Timer {
        running: true
        interval: 0
        onTriggered: root.beginRequested()
    }
}
