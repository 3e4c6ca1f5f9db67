pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Cinecue

// The search languages: every catalogue language with its flag, its own name and a switch. Touching a
// row does nothing; only the switches act, and each change is saved at once by the controller.
Page {
    id: screen

    required property SearchLanguagesController controller

    ScreenLifecycle {
        screen: screen
        ownedController: screen.controller
    }

    title: qsTr("Search languages")

    background: Rectangle {
        color: Theme.background
    }

    ListView {
        id: list
        objectName: "languageList"
        anchors.fill: parent
        model: screen.controller
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        delegate: Rectangle {
            id: row

            required property int index
            required property string languageTitle
            required property string languageImage
            required property bool selected

            objectName: "languageRow" + index
            width: list.width
            height: Theme.listRowHeight
            color: Theme.background

            // Separators run to the edges.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Theme.borderWidth
                color: Theme.separator
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingLarge
                anchors.rightMargin: Theme.spacing
                spacing: Theme.spacing

                Image {
                    id: flag
                    objectName: "flag"
                    Layout.preferredWidth: Theme.flagWidth
                    Layout.preferredHeight: Theme.flagHeight
                    source: Theme.flagSource(row.languageImage)
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                    Accessible.ignored: true

                    // A hairline, so that a flag's dark stripes do not melt into the black.
                    Rectangle {
                        anchors.fill: parent
                        visible: flag.status === Image.Ready
                        color: Theme.transparent
                        border.width: Theme.borderWidth
                        border.color: Theme.separator
                    }
                }

                Label {
                    Layout.fillWidth: true
                    text: row.languageTitle
                    // Beside its flag, also for right-to-left titles (Arabic, Hebrew).
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: Theme.primaryText
                    font.pixelSize: Theme.fontSizeAction
                    Accessible.ignored: true
                }

                Switch {
                    id: toggle
                    objectName: "languageSwitch"
                    checked: row.selected
                    Accessible.name: row.languageTitle
                    onToggled: {
                        screen.controller.switchChanged(row.index, toggle.checked)
                        toggle.checked = Qt.binding(() => row.selected)
                    }
                }
            }
        }
    }
}
