import QtQuick
import QtQuick.Controls

// When a screen tells its controller that it has loaded, appeared or gone; and who owns a screen's
// controller. Every screen declares one of these and answers its signals with its controller's calls:
//
//     ScreenLifecycle {
//         screen: screen
//         ownedController: screen.controller   // when the screen owns it, see below
//         onLoaded: screen.controller.viewDidLoad()
//         onAppeared: screen.controller.viewDidAppear()
//     }
//
// When:
// - loaded, once: on the event loop's turn after the screen is made, so that it is laid out and
//   the window it belongs to (the tab interface with every tab) is up;
// - appeared, after loaded and every time again that the screen comes to the front: it is visible
//   (its tab is chosen, the pop-up it sits in is open) and, in a StackView, it is the active item
//   (pushed, or the screen over it popped; once the transition has ended);
// - disappeared, every time it leaves the front: another tab is chosen, a screen is pushed over it
//   (as the transition starts), or it is popped.
//
// Who owns the controller: a controller that `App.create…()` makes (or another controller's
// `create…()`, such as the sign-in screen's) is parentless and belongs to the screen it is handed
// to. That screen names it as `ownedController`, and it is destroyed with the screen, at once
// rather than whenever the JavaScript heap is next collected: a screen's controller does nothing
// after its screen has gone. A controller that something else keeps (the tab interface's, which App
// keeps; a poster preview's, which the search controller keeps; a player's, which its window keeps)
// is not named. A screen that neither tells its controller anything nor owns it declares none (the
// tab interface, whose controller App keeps).
Item {
    id: lifecycle

    /** The screen that declares this. */
    required property Item screen
    /** The screen's controller when the screen owns it; destroyed with the screen. */
    property QtObject ownedController: null

    signal loaded()
    signal appeared()
    signal disappeared()

    /** The screen has loaded and is in front. */
    readonly property bool shown: isLoaded && screen.visible
        && (screen.StackView.view === null || screen.StackView.status === StackView.Active)
    property bool isLoaded: false

    visible: false
    onShownChanged: shown ? appeared() : disappeared()

    Timer {
        running: true
        interval: 0
        onTriggered: {
            lifecycle.loaded()
            lifecycle.isLoaded = true
        }
    }

    Component.onDestruction: {
        if (lifecycle.ownedController)
            lifecycle.ownedController.destroy()
    }
}
