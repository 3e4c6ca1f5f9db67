pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// What a subtitle row shows (SubtitleRow draws it as its content): the flag with the
// hearing-impaired symbol over it, the title and details, the delete button and the poster.
Item {
    id: row

    required property string title
    required property string flagImage
    required property string detail
    required property bool hearingImpaired
    required property url poster
    /** A tablet's window: the poster sits further in from the right edge. */
    required property bool pad
    /** The delete button shows. */
    required property bool showsDeleteButton

    /** The delete button was clicked. */
    signal deleteClicked()

    // The flag's frame; the texts start after it, or at the margin when there is no flag.
    Item {
        id: flagFrame
        x: Theme.subtitleRowMargin
        width: row.flagImage === "" ? 0 : Theme.subtitleRowFlagWidth
        height: Theme.subtitleRowFlagHeight
        anchors.verticalCenter: parent.verticalCenter

        Image {
            objectName: "flag"
            anchors.fill: parent
            visible: row.flagImage !== ""
            source: Theme.flagSource(row.flagImage)
            sourceSize.width: Theme.subtitleRowFlagWidth * 2
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            Accessible.ignored: true
        }
    }

    Image {
        objectName: "hearingImpairedSymbol"
        // Over the flag, 5 points left and 5 points down of it; at the row's start without a flag.
        x: row.flagImage === "" ? 0 : flagFrame.x - 5
        y: row.flagImage === "" ? 10 : flagFrame.y + 5
        width: Theme.subtitleRowFlagWidth
        height: Theme.subtitleRowFlagHeight
        visible: row.hearingImpaired
        source: "icons/hearingImpaired.svg"
        sourceSize.width: width
        sourceSize.height: height
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTr("For the hearing impaired")
    }

    Column {
        id: texts
        x: flagFrame.x + flagFrame.width + (row.flagImage === "" ? 0 : Theme.subtitleRowMargin)
        // Up to the delete button or the poster, or the row's margin when it has neither.
        width: (deleteButton.visible ? deleteButton.x - Theme.spacingSmall
                                     : posterView.visible ? posterView.x - Theme.spacingMedium
                                                          : row.width - Theme.subtitleRowMargin) - x
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingSmall

        Label {
            objectName: "title"
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            // Right-to-left titles too start where the others do.
            horizontalAlignment: Text.AlignLeft
            color: Theme.primaryText
            font.pixelSize: Theme.fontSizeAction
            font.weight: Font.DemiBold
            // Shrinks to fit the width, down to four fifths of its size.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(Theme.fontSizeAction * 0.8)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            objectName: "detail"
            width: parent.width
            visible: text !== ""
            text: row.detail
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: Theme.primaryText
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    ToolButton {
        id: deleteButton
        objectName: "deleteButton"
        x: (posterView.visible ? posterView.x : row.width) - width - Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter
        visible: row.showsDeleteButton
        icon.source: "icons/trash.svg"
        icon.color: Theme.destructive
        icon.width: 22
        icon.height: 22
        Accessible.name: qsTr("Delete")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Delete")
        onClicked: row.deleteClicked()
    }

    Image {
        id: posterView
        objectName: "poster"
        // Further in on a tablet; never past the row's right edge (a phone's inset alone would put
        // part of the poster there).
        x: Math.min(row.width - (row.pad ? Theme.subtitleRowPosterInsetPad : Theme.subtitleRowPosterInsetPhone),
                    row.width - Theme.subtitleRowPosterWidth - Theme.subtitleRowPosterMinimumMargin)
        y: 5
        width: Theme.subtitleRowPosterWidth
        height: Theme.subtitleRowPosterHeight
        visible: String(row.poster) !== ""
        source: row.poster
        fillMode: Image.PreserveAspectFit
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        asynchronous: true
        Accessible.ignored: true
        onStatusChanged: {
            if (status === Image.Error)
                console.log("Poster not loaded: " + source)
        }
    }
}
