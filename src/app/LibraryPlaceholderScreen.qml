pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The library tab's first screen until the library comes: it lists the subtitle links that
// arrived from outside, so that a file opened with the app visibly gets here.
Page {
    id: screen

    title: qsTr("Library")

    /** A subtitle link from outside, with its poster link and title (each may be empty). */
    function handleOpenURL(url: url, thumbURL: url, subtitleTitle: string) {
        received.append({ name: subtitleTitle !== "" ? subtitleTitle : fileName(url) })
    }

    function fileName(link: url): string {
        const address = String(link).split(/[?#]/)[0]
        const last = address.substring(address.lastIndexOf("/") + 1)
        try {
            return decodeURIComponent(last)
        } catch (e) {
            return last
        }
    }

    background: Rectangle {
        color: Theme.background
    }

    ListModel {
        id: received
    }

    Label {
        objectName: "libraryEmptyHint"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.screenMargin, 360)
        visible: received.count === 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Subtitle files you open with Cinecue appear here.")
        color: Theme.secondaryText
        font.pixelSize: Theme.fontSizeAction
    }

    ListView {
        id: receivedList
        objectName: "receivedList"
        anchors.fill: parent
        model: received
        delegate: Item {
            id: row
            required property string name
            required property int index
            width: ListView.view.width
            height: 44

            Label {
                objectName: "receivedName"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: Theme.spacingLarge
                anchors.rightMargin: Theme.spacingLarge
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideMiddle
                font.pixelSize: Theme.fontSizeAction
                text: qsTr("Received: %1").arg(row.name)
                color: Theme.primaryText
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.separator
            }
        }
    }
}
