pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The poster preview of one result: the poster, the film's name, the detail line, the language
// with its flag and the hearing-impaired symbol, and the play and cancel buttons. Escape cancels,
// Return plays.
Item {
    id: preview

    required property PosterController controller

    implicitWidth: 360
    implicitHeight: 600
    focus: true

    // The search controller keeps the preview's controller.
    ScreenLifecycle {
        screen: preview
        onLoaded: preview.controller.viewDidLoad()
    }

    /** The keyboard goes to Play: Return plays. */
    function focusPlay() {
        playButton.forceActiveFocus()
    }

    Keys.onEscapePressed: preview.controller.touchCancel()

    Image {
        id: poster
        objectName: "posterImage"
        anchors.top: parent.top
        anchors.topMargin: Theme.spacingLarge
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 2 * Theme.spacingLarge
        height: Math.max(0, texts.y - Theme.spacingLarge - y)
        source: !preview.controller ? "" : preview.controller.hasDescription ? preview.controller.posterSource : "qrc:/icons/cinecue.svg"
        sourceSize.height: height * 2
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTr("Poster")

        Label {
            // While the poster has not come (or there is none).
            anchors.centerIn: parent
            visible: poster.status !== Image.Ready
            text: preview.controller?.movieName ?? ""
            textFormat: Text.PlainText
            width: parent.width - 2 * Theme.spacingLarge
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.separator
            font.pixelSize: Theme.fontSizeHeadline
            font.bold: true
            Accessible.ignored: true
        }
    }

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        anchors.margins: Theme.spacingLarge
        spacing: Theme.spacingSmall

        Label {
            objectName: "movieName"
            width: parent.width
            text: preview.controller?.movieName ?? ""
            textFormat: Text.PlainText
            color: Theme.primaryText
            font.pixelSize: Theme.fontSizeTitle
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Label {
            objectName: "subtitleLabel"
            width: parent.width
            text: (preview.controller?.subtitleLabel ?? "").replace(/\r/g, "\n")
            textFormat: Text.PlainText
            color: Theme.primaryText
            font.pixelSize: Theme.fontSizeBody
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingMedium
            height: Theme.posterFlagHeight

            Image {
                objectName: "posterFlag"
                anchors.verticalCenter: parent.verticalCenter
                visible: (preview.controller?.languageImage ?? "") !== ""
                source: Theme.flagSource(preview.controller?.languageImage ?? "")
                height: Theme.posterFlagHeight
                width: visible ? Theme.posterFlagHeight * 3 / 4 : 0
                sourceSize.height: height * 2
                fillMode: Image.PreserveAspectFit
                Accessible.ignored: true
            }
            Label {
                objectName: "infoLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: preview.controller?.infoLabel ?? ""
                textFormat: Text.PlainText
                color: Theme.secondaryText
                font.pixelSize: Theme.fontSizeBody
            }
            Image {
                objectName: "hearingImpairedView"
                anchors.verticalCenter: parent.verticalCenter
                visible: preview.controller?.hearingImpaired ?? false
                source: "../ui/icons/hearingImpaired.svg"
                height: Theme.posterFlagHeight
                width: visible ? height * 3 / 4 : 0
                sourceSize.height: height * 2
                fillMode: Image.PreserveAspectFit
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("For the hearing impaired")
            }
        }
    }

    Row {
        id: buttons
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingLarge
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.spacingLarge

        AlertButton {
            objectName: "posterCancelButton"
            text: qsTr("Cancel")
            onClicked: preview.controller.touchCancel()
        }
        Button {
            id: playButton
            objectName: "playButton"
            width: Theme.alertActionWidth
            height: Theme.alertActionHeight
            text: qsTr("Play")
            Accessible.name: text
            Keys.onReturnPressed: preview.controller.touchPlay()
            Keys.onEnterPressed: preview.controller.touchPlay()
            onClicked: preview.controller.touchPlay()
            contentItem: Text {
                text: playButton.text
                color: Theme.primaryText
                font.pixelSize: Theme.fontSizeAction
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: Theme.alertActionRadius
                color: playButton.down ? Theme.pressed : Theme.accent
                border.color: playButton.activeFocus ? Theme.primaryText : Theme.transparent
            }
        }
    }
}
