pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Cinecue

// The library tab: every stored subtitle as a row (flag, title, details, poster). A tap opens the
// row in the player; a swipe to the left, the row's delete button or the Delete key deletes it.
// The import button of the tab's bar opens the file chooser; while an import runs the activity
// indicator turns, and every failure is an alert.
Page {
    id: screen

    required property LibraryController controller

    title: qsTr("Library")

    /** The import button of the tab's bar. */
    function selectUpload() {
        screen.controller.selectUpload()
    }

    background: Rectangle {
        color: Theme.background
    }

    // The controller is the screen's alone: gone with it, it imports no link that arrives later.
    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
        onLoaded: screen.controller.viewDidLoad()
        onAppeared: screen.controller.viewDidAppear()
    }

    ListView {
        id: list
        objectName: "libraryList"
        anchors.fill: parent
        model: screen.controller.rows
        clip: true
        focus: true
        keyNavigationEnabled: true
        activeFocusOnTab: true
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: screen.title

        delegate: SubtitleRow {
            id: row
            width: list.width
            deletable: true
            highlighted: ListView.isCurrentItem && list.activeFocus
            onClicked: {
                list.currentIndex = row.index
                list.forceActiveFocus()
                screen.controller.didSelectRow(row.index)
            }
            onDeleteRequested: screen.controller.commitDeleteRow(row.index)
        }

        Keys.onDeletePressed: {
            if (list.currentIndex >= 0)
                screen.controller.commitDeleteRow(list.currentIndex)
        }
        Keys.onReturnPressed: {
            if (list.currentIndex >= 0)
                screen.controller.didSelectRow(list.currentIndex)
        }
        Keys.onEnterPressed: {
            if (list.currentIndex >= 0)
                screen.controller.didSelectRow(list.currentIndex)
        }

        // A deleted row fades away and the rows below close the gap.
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 200 }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: 200 }
        }
    }

    Column {
        objectName: "libraryEmptyHint"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.screenMargin, 360)
        spacing: Theme.spacingMedium
        visible: screen.controller.rows.count === 0 && !screen.controller.thinking

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("No subtitles yet")
            color: Theme.primaryText
            font.pixelSize: Theme.fontSizeTitle
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Subtitles you download, and SubRip files you import or open with Cinecue, appear here.")
            color: Theme.secondaryText
            font.pixelSize: Theme.fontSizeBody
        }
    }

    BusyIndicator {
        objectName: "thinkingIndicator"
        anchors.centerIn: parent
        running: screen.controller.thinking
        visible: running
        Accessible.name: qsTr("Importing")
    }

    FileDialog {
        id: chooser
        title: qsTr("Import subtitles")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("SubRip subtitles (*.srt)"), qsTr("All files (*)")]
        onAccepted: screen.controller.chooserFinished(chooser.selectedFiles)
        onRejected: screen.controller.chooserFinished([])
    }

    Connections {
        target: screen.controller
        function onFileChooserRequested() {
            chooser.open()
        }
    }

    Alert {
        state: screen.controller.alert
    }
}
