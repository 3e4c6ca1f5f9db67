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
        function onPosterControllerChanged() { screen.showPoster() }
        function onSearchBarResignRequested() {
            if (searchField.activeFocus)
                focusSink.forceActiveFocus()
        }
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

    // --- Search bar --------------------------------------------------------------------------
    Rectangle {
        id: searchBar
        objectName: "searchBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.searchBarHeight
        color: Theme.surface
        z: 2

        TextField {
            id: searchField
            objectName: "searchField"
            anchors.left: parent.left
            anchors.right: searchButton.left
            anchors.leftMargin: Theme.spacing
            anchors.rightMargin: Theme.spacingSmall
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: qsTr("Film or series title")
            placeholderTextColor: Theme.secondaryText
            color: Theme.primaryText
            font.pixelSize: Theme.fontSizeAction
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeySearch
            selectByMouse: true
            Accessible.name: qsTr("Film or series title")
            text: screen.controller.searchText
            onTextEdited: screen.controller.searchText = text
            onActiveFocusChanged: {
                if (activeFocus)
                    screen.controller.searchBarTextDidBeginEditing()
                else
                    screen.controller.keyboardDidHide()
            }
            onAccepted: screen.controller.searchBarSearchButtonClicked()
            Keys.onEscapePressed: screen.controller.searchBarCancelButtonClicked()
        }

        Button {
            id: searchButton
            objectName: "searchButton"
            anchors.right: cancelButton.visible ? cancelButton.left : parent.right
            anchors.rightMargin: Theme.spacingSmall
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Search", "the search bar's button")
            flat: true
            focusPolicy: Qt.NoFocus
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: screen.controller.searchBarSearchButtonClicked()
        }

        Button {
            id: cancelButton
            objectName: "cancelButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingSmall
            anchors.verticalCenter: parent.verticalCenter
            visible: screen.controller.cancelButtonVisible
            text: qsTr("Cancel")
            flat: true
            focusPolicy: Qt.NoFocus
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: screen.controller.searchBarCancelButtonClicked()
        }
    }

    // --- Film/TV toggle ----------------------------------------------------------------------
    Rectangle {
        id: toggleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: searchBar.bottom
        height: Theme.searchToggleBarHeight
        color: Theme.surface
        z: 2

        Row {
            id: segments
            objectName: "movieTelevisionToggle"
            anchors.centerIn: parent

            /** The selected segment: 0 films, 1 TV. */
            property int selectedSegment: 0

            Repeater {
                model: [qsTr("Films"), qsTr("TV series")]
                delegate: Button {
                    id: segment
                    required property string modelData
                    required property int index
                    objectName: index === 0 ? "filmSegment" : "televisionSegment"
                    width: Theme.searchSegmentWidth
                    height: Theme.searchSegmentHeight
                    checkable: true
                    checked: segments.selectedSegment === index
                    focusPolicy: Qt.TabFocus
                    text: modelData
                    Accessible.name: modelData
                    Accessible.role: Accessible.RadioButton
                    onClicked: {
                        checked = Qt.binding(() => segments.selectedSegment === segment.index)
                        if (segments.selectedSegment === index)
                            return
                        segments.selectedSegment = index
                        screen.controller.changeMovieTelevision(index)
                    }
                    contentItem: Text {
                        text: segment.text
                        color: segment.checked ? Theme.background : Theme.primaryText
                        font.pixelSize: Theme.fontSizeBody
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        color: segment.checked ? Theme.primaryText
                                               : segment.down ? Theme.pressed : Theme.transparent
                        border.color: Theme.primaryText
                        border.width: Theme.borderWidth
                        radius: Theme.cornerRadius
                    }
                }
            }
        }
    }

    // --- Season and episode ------------------------------------------------------------------
    Rectangle {
        id: televisionBar
        objectName: "televisionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toggleBar.bottom
        height: Theme.searchTelevisionBarHeight
        color: Theme.surface
        visible: screen.controller.televisionBarVisible
        opacity: 0
        z: 1

        component NumberField: TextField {
            id: field
            width: (televisionBar.width - 2 * Theme.spacing - 2 * Theme.spacingMedium - seasonLabel.width - episodeLabel.width - Theme.spacing) / 2
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.primaryText
            placeholderTextColor: Theme.secondaryText
            font.pixelSize: Theme.fontSizeBody
            inputMethodHints: Qt.ImhDigitsOnly
            validator: screen.controller.viewLoaded ? screen.controller.numberFieldValidator : null
            EnterKey.type: screen.controller.returnKeyIsSearch ? Qt.EnterKeySearch : Qt.EnterKeyDone
            selectByMouse: true
            onActiveFocusChanged: if (activeFocus) screen.controller.textFieldDidBeginEditing()
            onAccepted: {
                focusSink.forceActiveFocus()
                screen.controller.textFieldShouldReturn()
            }
        }
        component FieldLabel: Label {
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.secondaryText
            font.pixelSize: Theme.fontSizeBody
            Accessible.ignored: true
        }

        Row {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacing
            anchors.rightMargin: Theme.spacing
            spacing: Theme.spacingMedium

            FieldLabel {
                id: seasonLabel
                text: qsTr("Season")
            }
            NumberField {
                objectName: "seasonField"
                Accessible.name: qsTr("Season")
                text: screen.controller.seasonText
                onTextEdited: screen.controller.seasonText = text
            }
            Item {
                width: Theme.spacing - Theme.spacingMedium
                height: 1
            }
            FieldLabel {
                id: episodeLabel
                text: qsTr("Episode")
            }
            NumberField {
                objectName: "episodeField"
                Accessible.name: qsTr("Episode")
                text: screen.controller.episodeText
                onTextEdited: screen.controller.episodeText = text
            }
        }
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

    // The first-use hint, pointing at the search bar; taps elsewhere pass through it.
    Popup {
        id: hint
        objectName: "hintPopover"
        x: Theme.spacing
        y: searchBar.height + Theme.spacingSmall
        padding: 0
        modal: false
        closePolicy: Popup.NoAutoClose
        onClosed: screen.controller.hintDismissedByUser()
        background: Rectangle {
            color: Theme.surface
            border.color: Theme.separator
            radius: Theme.cornerRadius
            Rectangle {
                // The bubble's arrow, up to the search bar.
                x: Theme.spacingExtraLarge
                y: -height / 2
                width: Theme.spacing
                height: Theme.spacing
                rotation: 45
                color: Theme.surface
                border.color: Theme.separator
            }
        }
        contentItem: HintLabelScreen {
            controller: screen.hintController
            TapHandler {
                onTapped: hint.close()
            }
        }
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

    // The poster preview as a sheet that fades in and out.
    Popup {
        id: posterSheet
        objectName: "posterSheet"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingLarge, Theme.posterSheetMaximumWidth)
        height: Math.min(parent.height - 2 * Theme.spacingLarge, Theme.posterSheetMaximumHeight)
        modal: true
        padding: 0
        // Escape is the sheet's cancel; the controller closes it.
        closePolicy: Popup.NoAutoClose
        focus: true
        onOpened: if (screen.posterScreen) screen.posterScreen.focusPlay()
        onClosed: screen.controller.posterViewDismissed()
        Overlay.modal: Rectangle {
            color: Theme.scrim
        }
        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250 }
        }
        background: Rectangle {
            color: Theme.background
            border.color: Theme.separator
            radius: Theme.alertRadius
        }
    }

    Component {
        id: posterComponent
        PosterScreen {
            anchors.fill: parent
        }
    }

    /** The preview's screen for the controller's current preview, made afresh for each. */
    property PosterScreen posterScreen: null
    function showPoster() {
        if (screen.posterScreen) {
            screen.posterScreen.destroy()
            screen.posterScreen = null
        }
        const preview = screen.controller.posterController
        if (preview)
            screen.posterScreen = posterComponent.createObject(posterSheet.contentItem, { controller: preview }) as PosterScreen
    }
}
