pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The row of a subtitle list (search results and the library), drawn from a SubtitleRowModel row:
// the language's flag at the left with the hearing-impaired symbol over it, the title and up to two
// lines of details in white, and the film's poster at the right edge. A deletable row offers its
// delete action by a swipe to the left (its red Delete is then clicked or tapped) and, where there is
// a pointer, a delete button while the pointer is over it or the row is the list's current one.
SwipeDelegate {
    id: cell

    required property int index
    required property string title
    required property string flagImage
    required property string detail
    required property bool hearingImpaired
    required property url poster

    /** The row can be deleted; deleteRequested() reports the user's choice. */
    property bool deletable: false
    /** The delete button is offered (on a desktop, where a swipe is no habit). */
    property bool pointerDeleteButton: deletable
    /** The window is a tablet's rather than a phone's: the poster sits further in. */
    readonly property bool pad: Theme.isPad(Window.width, Window.height)

    /** The user chose to delete this row. */
    signal deleteRequested()

    height: Theme.subtitleRowHeight
    padding: 0
    topInset: 0
    bottomInset: 0
    text: cell.title
    Accessible.name: cell.detail === "" ? cell.title : cell.title + ", " + cell.detail.replace(/\n/g, " ")

    swipe.enabled: cell.deletable
    swipe.right: Rectangle {
        objectName: "swipeDeleteAction"
        width: Theme.subtitleRowDeleteWidth
        height: cell.height
        anchors.right: parent ? parent.right : undefined
        color: Theme.destructive

        Label {
            anchors.centerIn: parent
            text: qsTr("Delete")
            color: Theme.primaryText
            font.pixelSize: Theme.fontSizeAction
        }
        // The row takes the presses on its swipe actions (to follow a swipe): a click on one is
        // told by the attached signal.
        SwipeDelegate.onClicked: cell.deleteRequested()
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Delete")
        Accessible.onPressAction: cell.deleteRequested()
    }

    background: Rectangle {
        color: cell.down ? Theme.pressed : (cell.highlighted ? Theme.surface : Theme.background)
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.separator
        }
    }

    contentItem: SubtitleRowContent {
        title: cell.title
        flagImage: cell.flagImage
        detail: cell.detail
        hearingImpaired: cell.hearingImpaired
        poster: cell.poster
        pad: cell.pad
        showsDeleteButton: cell.deletable && cell.pointerDeleteButton && (cell.hovered || cell.highlighted)
        onDeleteClicked: cell.deleteRequested()
    }
}
