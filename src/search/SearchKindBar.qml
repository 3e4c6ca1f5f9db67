pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Cinecue

// The search screen's toggle between films and TV series, two segments in a bar of their own.
Rectangle {
    id: bar

    required property SearchController controller

    height: Theme.searchToggleBarHeight
    color: Theme.surface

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
                    bar.controller.changeMovieTelevision(index)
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
