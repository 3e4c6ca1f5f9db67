import QtQuick
import QtQuick.Controls
import Cinecue

ApplicationWindow {
    id: window
    width: 390
    height: 844
    visible: true
    title: "Cinecue"
    color: "black"

    Component.onCompleted: {
        LUMAppDelegate.rootScreenShown()
        LUMAppDelegate.begin()
        LUMAppDelegate.checkPending()
    }
}
