import QtQuick
import Cinecue

// The diagnostic screen: shows nothing; its controller logs the service site's address echo.
Item {
    id: screen

    required property TempViewController controller

    Component.onCompleted: screen.controller.viewDidLoad()
}
