pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Cinecue

// The import encoding chooser: a search field over the encoding list. The chosen encoding carries
// a checkmark; tapping a row chooses it at once, and the screen stays until the user goes back.
// The icons are drawn in the Theme's colours: the checkmark in the accent, the others in grey.
// From the keyboard the list is one Tab stop: the arrows move through it, Return or Space chooses.
Page {
    id: screen

    required property ImportEncodingController controller

    title: qsTr("Import encoding")

    background: Rectangle {
        color: Theme.background
    }

    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
        onLoaded: screen.controller.viewDidLoad()
    }

    component Icon: Image {
        required property string name

        width: 20
        height: 20
        sourceSize.width: width * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1)
        sourceSize.height: height * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1)
        source: "icons/" + name + ".svg"
        fillMode: Image.PreserveAspectFit
        Accessible.ignored: true
    }

    header: Rectangle {
        implicitHeight: searchField.implicitHeight + 2 * Theme.spacingMedium
        color: Theme.background

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingMedium
            anchors.rightMargin: Theme.spacingMedium
            anchors.topMargin: Theme.spacingMedium
            anchors.bottomMargin: Theme.spacingMedium
            radius: Theme.cornerRadius
            color: Theme.surface
            border.width: searchField.activeFocus ? Theme.focusRingWidth : 0
            border.color: Theme.focusRing

            Icon {
                id: magnifier
                name: "magnifier"
                anchors.left: parent.left
                anchors.leftMargin: Theme.spacingMedium
                anchors.verticalCenter: parent.verticalCenter
            }

            TextField {
                id: searchField
                objectName: "searchField"
                anchors.left: magnifier.right
                anchors.right: clearButton.visible ? clearButton.left : parent.right
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: Theme.spacingMedium
                rightPadding: Theme.spacingMedium
                topPadding: Theme.spacingMedium
                bottomPadding: Theme.spacingMedium
                placeholderText: qsTr("Search")
                placeholderTextColor: Theme.secondaryText
                color: Theme.primaryText
                font.pixelSize: Theme.fontSizeBody
                background: null
                inputMethodHints: Qt.ImhNoPredictiveText
                Accessible.name: qsTr("Search encodings")
                onTextChanged: screen.controller.searchText = text
                // Escape empties the field; in an empty field it goes back, as elsewhere.
                Keys.onEscapePressed: event => {
                    event.accepted = text !== ""
                    text = ""
                }
                Keys.onDownPressed: {
                    if (list.currentIndex < 0)
                        list.currentIndex = 0
                    list.forceActiveFocus()
                }
                // The list follows the field, though the field sits in the page's header.
                KeyNavigation.tab: list
            }

            ToolButton {
                id: clearButton
                objectName: "clearSearchButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: searchField.text !== ""
                padding: Theme.spacingSmall
                focusPolicy: Qt.NoFocus
                icon.source: "icons/clear.svg"
                icon.color: Theme.transparent // the picture's own colours
                icon.width: 18
                icon.height: 18
                Accessible.name: qsTr("Clear the search")
                onClicked: searchField.clear()
            }
        }
    }

    ListView {
        id: list
        objectName: "encodingList"
        anchors.fill: parent
        clip: true
        model: screen.controller.searchedArray
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        KeyNavigation.backtab: searchField
        keyNavigationWraps: false
        highlightMoveDuration: 0
        ScrollIndicator.vertical: ScrollIndicator {}
        Keys.onReturnPressed: screen.controller.didSelectRow(currentIndex)
        Keys.onEnterPressed: screen.controller.didSelectRow(currentIndex)
        Keys.onSpacePressed: screen.controller.didSelectRow(currentIndex)

        delegate: ItemDelegate {
            id: row

            required property int index
            required property string title
            required property string detail
            required property bool checkmark
            required property int position

            objectName: "encodingRow_" + position
            width: ListView.view.width
            height: 56
            leftPadding: Theme.spacingLarge
            rightPadding: Theme.spacingLarge
            topPadding: 0
            bottomPadding: 0
            Accessible.role: Accessible.ListItem
            Accessible.name: detail === "" ? title : title + ", " + detail
            Accessible.checkable: true
            Accessible.checked: checkmark
            focusPolicy: Qt.NoFocus // the list is the Tab stop
            onClicked: {
                ListView.view.currentIndex = index
                screen.controller.didSelectRow(index)
            }

            /** The row the arrows have reached, while the list has the keyboard. */
            readonly property bool keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus

            // Rows are never shown selected; only the checkmark marks the choice.
            background: Rectangle {
                color: row.down || row.keyboardCurrent ? Theme.pressed : Theme.background
                border.width: row.keyboardCurrent ? Theme.focusRingWidth : 0
                border.color: Theme.focusRing
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: Theme.separator
                }
            }

            contentItem: RowLayout {
                spacing: Theme.spacing

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: Theme.spacingTiny

                    Label {
                        Layout.fillWidth: true
                        text: row.title
                        elide: Text.ElideRight
                        color: Theme.primaryText
                        font.pixelSize: Theme.fontSizeAction
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: row.detail !== ""
                        text: row.detail
                        elide: Text.ElideRight
                        color: Theme.secondaryText
                        font.pixelSize: Theme.fontSizeCaption
                    }
                }

                Icon {
                    objectName: "checkmark"
                    name: "checkmark"
                    Layout.preferredWidth: width
                    Layout.preferredHeight: height
                    opacity: row.checkmark ? 1 : 0
                }
            }
        }

    }
}
