pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Cinecue

// The import encoding chooser: a search field over the encoding list. The chosen encoding carries
// a checkmark; tapping a row chooses it at once, and the screen stays until the user goes back.
// The icons are drawn in the Theme's colours: the checkmark in the accent, the others in grey.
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
                Keys.onEscapePressed: text = ""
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
        ScrollIndicator.vertical: ScrollIndicator {}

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
            onClicked: screen.controller.didSelectRow(index)

            // Rows are never shown selected; only the checkmark marks the choice.
            background: Rectangle {
                color: row.down ? Theme.pressed : Theme.background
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
