pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The search tab's screen: the search bar with Search and Cancel, the film/TV toggle, the season and
// episode bar in TV mode, and the results. The controller decides; this screen lays out, animates
// the TV bar and reports what the person does.
Page {
    id: screen

    required property SearchController controller
    /** The controller of the first-use hint's label. */
    required property HintLabelController hintController

    title: qsTr("Search")

    // Escape ends a search under way, wherever the keyboard is on the screen.
    Keys.onEscapePressed: event => {
        if (screen.controller.searching)
            screen.controller.cancelSearch()
        else
            event.accepted = false
    }

    background: Rectangle {
        color: Theme.background
    }

    // The controller is the screen's own. It loads only once the whole tab interface is up: a link
    // delivered while the tab interface is still being made would reach no library screen.
    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
        onLoaded: screen.controller.viewDidLoad()
        onAppeared: screen.controller.viewDidAppear()
        onDisappeared: screen.controller.viewWillDisappear()
    }

    // The presented popups follow the controller.
    function follow(popup: Popup, shown: bool) {
        if (shown)
            popup.open()
        else
            popup.close()
    }
    Component.onCompleted: {
        follow(hint, controller.hintVisible)
        follow(notice, controller.noticeVisible)
        follow(posterSheet, controller.posterPresented)
    }

    Connections {
        target: screen.controller
        function onHintVisibleChanged() { screen.follow(hint, screen.controller.hintVisible) }
        function onNoticeVisibleChanged() { screen.follow(notice, screen.controller.noticeVisible) }
        function onPosterPresentedChanged() { screen.follow(posterSheet, screen.controller.posterPresented) }
        function onSearchingForTelevisionNotMovieChanged() {
            screen.animateTelevisionBar(screen.controller.searchingForTelevisionNotMovie)
        }
    }

    /** Takes the keyboard focus when a field gives it up. */
    Item {
        id: focusSink
        activeFocusOnTab: false
    }

    /** How far the results sit below the toggle: the TV bar's height in TV mode, animated. */
    property real listTop: 0

    /** The TV bar fades in or out over 0.3 s while the list moves; a new fade interrupts the one under way. */
    function animateTelevisionBar(television: bool) {
        if (televisionFade.running) {
            televisionFade.stop()
            screen.controller.televisionBarAnimationEnded(false)
        }
        if (television)
            televisionBar.opacity = 0
        fadeOpacity.to = television ? 1 : 0
        moveList.to = television ? televisionBar.height : 0
        televisionFade.start()
    }

    ParallelAnimation {
        id: televisionFade
        NumberAnimation {
            id: fadeOpacity
            target: televisionBar
            property: "opacity"
            duration: 300
        }
        NumberAnimation {
            id: moveList
            target: screen
            property: "listTop"
            duration: 300
            easing.type: Easing.InOutQuad
        }
        onFinished: screen.controller.televisionBarAnimationEnded(true)
    }

    SearchBar {
        id: searchBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        controller: screen.controller
        focusSink: focusSink
        z: 2
    }

    SearchKindBar {
        id: toggleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: searchBar.bottom
        controller: screen.controller
        z: 2
    }

    SearchTelevisionBar {
        id: televisionBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toggleBar.bottom
        controller: screen.controller
        focusSink: focusSink
        z: 1
    }

    // --- Results -----------------------------------------------------------------------------
    Item {
        id: resultArea
        objectName: "resultArea"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toggleBar.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: screen.listTop

        ListView {
            id: resultList
            objectName: "resultList"
            anchors.fill: parent
            clip: true
            model: screen.controller.rows
            interactive: screen.controller.tableInteractive
            enabled: screen.controller.tableInteractive
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Accessible.name: qsTr("Search results")
            delegate: SubtitleRow {
                width: ListView.view.width
                onClicked: screen.controller.tableViewDidSelectRow(index)
            }
        }

        // The app's title picture until the search bar is first used.
        Column {
            objectName: "titleView"
            anchors.centerIn: parent
            visible: screen.controller.titleViewVisible
            spacing: Theme.spacingLarge

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: "qrc:/icons/cinecue.svg"
                sourceSize.width: Theme.searchTitlePictureSize
                sourceSize.height: Theme.searchTitlePictureSize
                Accessible.ignored: true
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Cinecue"
                color: Theme.primaryText
                font.pixelSize: Theme.fontSizeHeadline
                font.bold: true
            }
            Label {
                objectName: "searchHint"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Search films and series")
                color: Theme.secondaryText
                font.pixelSize: Theme.fontSizeBody
            }
        }

        // Covers the list while the search bar is in use; a tap ends editing.
        Rectangle {
            objectName: "overlay"
            anchors.fill: parent
            visible: screen.controller.overlayVisible
            color: Theme.scrim
            MouseArea {
                anchors.fill: parent
                onClicked: screen.controller.deactivateDisable()
            }
        }
    }

    BusyIndicator {
        objectName: "thinkingIndicator"
        anchors.centerIn: parent
        width: Theme.searchSpinnerSize
        height: Theme.searchSpinnerSize
        running: screen.controller.thinking
        visible: running
        z: 3
        Accessible.name: qsTr("Searching")
    }

    // --- What the screen presents ------------------------------------------------------------

    // The first-use hint, pointing up at the search bar past the toggle's left end: under the
    // toggle bar, so that it covers neither of its segments at any width.
    SearchHintBubble {
        id: hint
        x: Theme.spacing
        y: toggleBar.y + toggleBar.height + Theme.spacingSmall
        labelController: screen.hintController
        onClosed: screen.controller.hintDismissedByUser()
    }

    Alert {
        state: screen.controller.alert
    }

    /** The person chose to set up the subtitle service from an alert: the tab shows its settings. */
    signal subtitleServiceSettingsRequested()

    Connections {
        target: screen.controller
        function onSubtitleServiceSettingsRequested() { screen.subtitleServiceSettingsRequested() }
    }

    SearchNotice {
        id: notice
        objectName: "notice"
        onChosen: action => screen.controller.noticeActionChosen(action)
    }

    PosterSheet {
        id: posterSheet
        controller: screen.controller
    }
}
