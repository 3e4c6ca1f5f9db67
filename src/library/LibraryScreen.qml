pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Cinecue

// The library tab: every stored subtitle as a row (flag, title, details, poster). A tap opens the
// row in the player; a swipe to the left, the row's delete button or the Delete key deletes it,
// and a bar at the bottom offers to undo that for a few seconds (also Ctrl+Z). The delete button
// shows on one row at a time: the one under the pointer, else the current one.
// A row's menu (a right click, a long press or the menu key) offers Read as… (also Ctrl+E) and
// Delete. The import button of the tab's bar opens the platform's file dialog; while an import runs
// the activity indicator turns, an import that arrives is scrolled to and marked, and every failure
// is an alert.
Page {
    id: screen

    required property LibraryController controller

    title: qsTr("Library")

    /** The row of the import that arrived last, marked for a moment; -1 for none. */
    property int markedRow: -1

    /** The import button of the tab's bar. */
    function selectUpload() {
        screen.controller.selectUpload()
    }

    background: Rectangle {
        color: Theme.background
    }

    /** Opens row `row`'s menu, at the pointer or over the row. */
    function openRowMenu(row: int, item: Item, x: real, y: real) {
        rowMenu.row = row
        rowMenu.canReadAgain = screen.controller.canReadAgain(row)
        rowMenu.popup(item, x, y)
    }

    /** Read as… for row `row`. */
    function readAs(row: int) {
        if (row >= 0)
            readAsDialog.openFor(row)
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
        // The undo bar never hides the last row: the list can scroll it above the bar.
        bottomMargin: undoBar.visible ? undoBar.height + 2 * Theme.spacingMedium : 0
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            objectName: "libraryScrollBar"
        }
        Accessible.role: Accessible.List
        Accessible.name: screen.title

        /** The width at the right that the scroll bar takes while the rows need it: the rows' contents keep out of it. */
        readonly property real scrollGutter: scrollBar.size < 1 ? scrollBar.width : 0
        /** The row under the pointer; null for none (also once that row is gone). */
        property Item pointerRow: null

        delegate: SubtitleRow {
            id: row
            width: list.width
            rightPadding: list.scrollGutter
            deletable: true
            // One delete button at a time: the row under the pointer's, else the current row's.
            hoverEnabled: true
            pointerDeleteButton: list.pointerRow ? row.hovered : row.ListView.isCurrentItem && list.activeFocus
            onHoveredChanged: {
                if (row.hovered)
                    list.pointerRow = row
                else if (list.pointerRow === row)
                    list.pointerRow = null
            }
            highlighted: (ListView.isCurrentItem && list.activeFocus) || row.index === screen.markedRow
            onClicked: {
                list.currentIndex = row.index
                list.forceActiveFocus()
                screen.controller.didSelectRow(row.index)
            }
            onPressAndHold: screen.openRowMenu(row.index, row, row.width / 2, row.height / 2)
            onDeleteRequested: screen.controller.commitDeleteRow(row.index)
        }

        Keys.onPressed: (event) => {
            if (list.currentIndex < 0)
                return
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                const item = list.itemAtIndex(list.currentIndex)
                screen.openRowMenu(list.currentIndex, item, item ? item.width / 2 : 0, item ? item.height / 2 : 0)
                event.accepted = true
            } else if (event.key === Qt.Key_E && (event.modifiers & Qt.ControlModifier)) {
                screen.readAs(list.currentIndex)
                event.accepted = true
            }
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

    // A right click opens the row's menu, however quick or slow. It is caught over the list rather
    // than in the rows, whose swipe would otherwise see the press; the left button passes through.
    MouseArea {
        objectName: "rowMenuArea"
        anchors.fill: list
        acceptedButtons: Qt.RightButton
        onPressed: (mouse) => {
            const row = list.indexAt(mouse.x + list.contentX, mouse.y + list.contentY)
            const item = row >= 0 ? list.itemAtIndex(row) : null
            if (!item) {
                mouse.accepted = false
                return
            }
            list.currentIndex = row
            list.forceActiveFocus()
            const at = mapToItem(item, mouse.x, mouse.y)
            screen.openRowMenu(row, item, at.x, at.y)
        }
    }

    // Undo of the rows just deleted, until the chance ends.
    Rectangle {
        id: undoBar
        objectName: "undoBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingMedium
        width: Math.min(parent.width - 2 * Theme.spacingMedium, 480)
        height: 52
        radius: 8
        color: Theme.alertBackground
        border.color: Theme.alertBorder
        visible: screen.controller.deletedCount > 0

        Label {
            objectName: "undoText"
            anchors.left: parent.left
            anchors.leftMargin: Theme.subtitleRowMargin
            anchors.right: undoButton.left
            anchors.rightMargin: Theme.spacingSmall
            anchors.verticalCenter: parent.verticalCenter
            text: screen.controller.deletedCount === 1 ? qsTr("“%1” deleted").arg(screen.controller.deletedName)
                                                        : qsTr("%1 subtitles deleted").arg(screen.controller.deletedCount)
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: Theme.primaryText
            font.pixelSize: Theme.fontSizeBody
        }
        Button {
            id: undoButton
            objectName: "undoButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingSmall
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: qsTr("Undo")
            font.pixelSize: Theme.fontSizeAction
            font.capitalization: Font.MixedCase
            Material.foreground: Theme.accent
            Accessible.name: qsTr("Undo")
            onClicked: screen.controller.undoDeletions()
        }
    }

    Shortcut {
        sequence: "Ctrl+Z"
        enabled: screen.visible && screen.controller.deletedCount > 0
        onActivated: screen.controller.undoDeletions()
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
            text: qsTr("Subtitles you download, and subtitle files you import or open with Cinecue, appear here.")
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

    FileChooser {
        id: chooser
        title: qsTr("Import subtitles")
        nameFilters: screen.controller.chooserNameFilters()
        onChosen: (files) => screen.controller.chooserFinished(files)
        onCancelled: screen.controller.chooserFinished([])
    }

    Connections {
        target: screen.controller
        function onFileChooserRequested() {
            chooser.open(screen)
        }
        function onImportArrived(row: int) {
            list.positionViewAtIndex(row, ListView.Contain)
            screen.markedRow = row
            unmark.restart()
        }
    }

    Timer {
        id: unmark
        interval: 2500
        onTriggered: screen.markedRow = -1
    }

    Menu {
        id: rowMenu
        objectName: "libraryRowMenu"
        property int row: -1
        property bool canReadAgain: false

        background: Rectangle {
            implicitWidth: 240
            color: Theme.alertBackground
            border.color: Theme.alertBorder
            radius: 6
        }

        MenuItem {
            objectName: "readAsItem"
            text: rowMenu.canReadAgain ? qsTr("Read as…") : qsTr("Read as… (stored before originals were kept)")
            enabled: rowMenu.canReadAgain
            onTriggered: screen.readAs(rowMenu.row)
        }
        MenuItem {
            objectName: "deleteItem"
            text: qsTr("Delete")
            onTriggered: screen.controller.commitDeleteRow(rowMenu.row)
        }
    }

    ReadAsDialog {
        id: readAsDialog
        controller: screen.controller
    }

    Alert {
        state: screen.controller.alert
    }
}
