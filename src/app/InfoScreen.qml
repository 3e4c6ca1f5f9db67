pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The about screen: on a big screen the four pictures take turns, each with its line of text on the
// device in a hand below, which slides up into place whenever the screen appears and sways with the
// device's tilt. The maker's logo and the subtitle service's mark open their home pages. Opacities and
// the hand's place are what the controller computes for the current instant, frame by frame.
Page {
    id: screen

    required property InfoController controller
    /** Wider than tall: the big screen on the left, the hand on the right. */
    readonly property bool wide: width > height

    // The view appears every time it comes back; landscape is a window wider than it is tall.
    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
        onLoaded: screen.controller.viewDidLoad()
        onAppeared: screen.controller.viewDidAppear(screen.Window.width, screen.Window.height)
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.infoBackdropTop }
            GradientStop { position: 1; color: Theme.infoBackdropBottom }
        }
    }

    // Touches on the screen but on neither logo do nothing.
    MouseArea {
        anchors.fill: parent
        onPressed: screen.controller.touchesBegan(InfoController.OtherView)
    }

    // The big screen, where the pictures take turns.
    Rectangle {
        id: screenView
        objectName: "screenView"
        x: screen.wide ? Theme.screenMargin * 2 : (parent.width - width) / 2
        y: screen.wide ? (parent.height - height) / 2 : Theme.screenMargin
        width: Math.min(screen.wide ? parent.width * 0.55 : parent.width - 2 * Theme.screenMargin, 560)
        height: width * 0.56
        radius: Theme.cornerRadius
        color: Theme.infoScreen
        border.color: Theme.infoScreenFrame
        border.width: 3

        component Picture: Image {
            id: picture
            required property int which
            property alias touchable: touch.enabled

            anchors.centerIn: parent
            width: parent.width * 0.8
            height: parent.height * 0.7
            fillMode: Image.PreserveAspectFit
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            smooth: true
            opacity: screen.controller.pictureOpacities[which] ?? 0
            visible: opacity > 0
            Accessible.role: Accessible.Graphic

            MouseArea {
                id: touch
                anchors.fill: parent
                // A view as good as transparent takes no touch; the one beneath does.
                visible: picture.opacity > 0.01
                enabled: false
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onPressed: screen.controller.touchesBegan(picture.which)
            }
        }

        Picture {
            objectName: "titleImageView"
            which: InfoController.TitleImage
            source: "artwork/title.svg"
            height: parent.height * 0.3
            Accessible.name: "Cinecue"
        }
        Picture {
            objectName: "moonquayImageView"
            which: InfoController.MoonquayImage
            source: "artwork/maker.svg"
            touchable: true
            Accessible.name: qsTr("The maker's home page")
        }
        Picture {
            objectName: "openSubtitlesImageView"
            which: InfoController.OpenSubtitlesImage
            source: "artwork/subtitle-service.svg"
            touchable: true
            Accessible.name: qsTr("The subtitle service's home page")
        }
        Picture {
            objectName: "searchImageView"
            which: InfoController.SearchImage
            source: "artwork/search.svg"
            Accessible.name: qsTr("Searching for subtitles")
        }
    }

    // What the app is, under the big screen: its version, its licence and what it sends where.
    Column {
        id: aboutText
        objectName: "aboutText"
        x: screenView.x
        y: screenView.y + screenView.height + Theme.spacing
        width: screenView.width
        spacing: Theme.spacingSmall

        component AboutLine: Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.secondaryText
            font.pixelSize: Theme.fontSizeCaption
        }

        AboutLine {
            objectName: "versionLine"
            text: qsTr("Cinecue %1").arg(screen.controller.version)
            color: Theme.primaryText
        }
        AboutLine {
            objectName: "licenceLine"
            text: qsTr("Free software under the GNU General Public License, version 3.")
        }
        AboutLine {
            objectName: "privacyLine"
            text: qsTr("Your subtitles and settings stay on this device, and Cinecue reports nothing about you. It asks OpenSubtitles for subtitles and OMDb for posters.")
        }
    }

    // The hand holding the device, with the text line on the device's screen.
    Item {
        id: handView
        objectName: "handView"

        // The laid-out place: under the big screen, the arm running off the bottom edge.
        readonly property real restingY: screen.height - height + height * 0.06
        readonly property real restY: restingY + screen.controller.handRestOffset
        readonly property real labelHeight: height * 0.36

        height: Math.min(460, screen.wide ? screen.height * 0.95
                                          : (screen.height - aboutText.y - aboutText.height) * 1.05)
        width: height * 2 / 3
        readonly property real laidOutX: screen.wide
            ? (screenView.x + screenView.width + screen.width - width) / 2
            : (screen.width - width) / 2
        x: laidOutX + screen.controller.handSway
        y: screen.height + (restY - screen.height) * screen.controller.handProgress
        opacity: screen.controller.handOpacity

        Image {
            objectName: "handDevice"
            anchors.fill: parent
            source: "artwork/hand-device.svg"
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            smooth: true
            Accessible.ignored: true
        }

        Label {
            id: deviceLabel
            objectName: "deviceLabel"
            x: handView.width * 0.3
            y: handView.height * 0.14
            width: handView.width * 0.4
            // From its top down, as tall as its text and no taller than the device's screen.
            height: Math.min(implicitHeight, handView.labelHeight)
            clip: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.Wrap
            text: screen.controller.labelText
            color: Theme.infoDeviceText
            opacity: screen.controller.labelOpacity
            font.pixelSize: Theme.fontSizeInfoDevice
        }
    }

    Alert {
        state: screen.controller.alert
    }

    FrameAnimation {
        running: screen.controller.animating
        onTriggered: screen.controller.advance()
    }
}
