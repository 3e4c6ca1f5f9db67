import QtQuick
import QtQuick.Controls
import Cinecue

// The hint label: one label in 150 × 50, the content of the search screen's
// first-use hint bubble.
Item {
    id: scene

    required property HintLabelController controller

    ScreenLifecycle {
        screen: scene
        ownedController: scene.controller
    }

    implicitWidth: 150
    implicitHeight: 50

    Label {
        objectName: "label"
        anchors.fill: parent
        anchors.margins: 6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPointSize: 8
        text: scene.controller.label
        color: Theme.primaryText
    }
}
