import QtQuick
import Cinecue

// The diagnostic screen: shows nothing; its controller logs the service site's address echo.
Item {
    id: screen

    required property DiagnosticController controller

    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
        onLoaded: screen.controller.viewDidLoad()
    }
}
