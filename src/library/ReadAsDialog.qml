pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Cinecue

// Read as…: a library row's subtitle shown in the encodings it reads best in, each with the first
// lines that tell them apart, and in any encoding of the catalogue; the one chosen reads it again.
//
//     ReadAsDialog { controller: screen.controller }   ...   readAs.openFor(row)
Dialog {
    id: dialog

    required property LibraryController controller
    /** The row whose subtitle is read again. */
    property int row: -1
    /** What controller.readingsOf() told of it. */
    property var readings: ({})
    /** The catalogue position chosen; -1 for none yet. */
    property int chosenPosition: -1
    /** The chosen encoding's name, for the button. */
    property string chosenName: ""

    function openFor(row: int) {
        dialog.row = row
        dialog.readings = dialog.controller.readingsOf(row)
        dialog.chosenPosition = -1
        dialog.chosenName = ""
        const list = dialog.readings.readings || []
        for (let i = 0; i < list.length; ++i) {
            if (list[i].current) {
                dialog.chosenPosition = list[i].position
                dialog.chosenName = list[i].encoding
            }
        }
        other.currentIndex = -1
        otherPreview.text = ""
        dialog.open()
    }

    objectName: "readAsDialog"
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 2 * Theme.screenMargin, 560) : 560
    height: parent ? Math.min(parent.height - 2 * Theme.screenMargin, implicitHeight) : implicitHeight
    modal: true
    focus: true
    padding: Theme.alertPadding
    title: qsTr("Read “%1” as").arg(dialog.readings.name || "")

    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    background: Rectangle {
        color: Theme.alertBackground
        radius: Theme.alertRadius
        border.color: Theme.alertBorder
    }
    header: Label {
        text: dialog.title
        textFormat: Text.PlainText
        color: Theme.alertTitle
        font.pixelSize: Theme.fontSizeTitle
        font.bold: true
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        topPadding: Theme.alertPadding
        leftPadding: Theme.alertPadding
        rightPadding: Theme.alertPadding
    }

    Flickable {
        anchors.fill: parent
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: parent.width
            spacing: Theme.spacingMedium

            Label {
                Layout.fillWidth: true
                visible: !dialog.readings.kept
                text: qsTr("This subtitle was stored before Cinecue kept the files it imports, so it cannot be read "
                           + "again. Delete it and import the file again to choose its encoding.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.primaryText
                font.pixelSize: Theme.fontSizeBody
            }

            Repeater {
                model: dialog.readings.kept ? dialog.readings.readings : []

                delegate: ItemDelegate {
                    id: choice
                    required property var modelData
                    required property int index
                    objectName: "reading" + choice.index
                    Layout.fillWidth: true
                    highlighted: dialog.chosenPosition === choice.modelData.position
                    focus: choice.index === 0
                    Accessible.name: choice.modelData.encoding + ", " + choice.modelData.preview
                    onClicked: {
                        dialog.chosenPosition = choice.modelData.position
                        dialog.chosenName = choice.modelData.encoding
                        other.currentIndex = -1
                    }
                    // Space chooses a reading; Return or Enter chooses it and reads the subtitle
                    // again so. Escape closes.
                    Keys.onReturnPressed: choice.choose()
                    Keys.onEnterPressed: choice.choose()
                    function choose() {
                        choice.clicked()
                        confirm.clicked()
                    }
                    background: Rectangle {
                        radius: 6
                        color: choice.highlighted ? Theme.surface : "transparent"
                        border.color: choice.visualFocus || choice.highlighted ? Theme.accent : Theme.separator
                        border.width: choice.visualFocus ? 2 : 1
                    }
                    contentItem: ColumnLayout {
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: choice.modelData.current ? qsTr("%1 (now)").arg(choice.modelData.encoding)
                                                           : choice.modelData.encoding
                            textFormat: Text.PlainText
                            color: Theme.primaryText
                            font.bold: true
                            font.pixelSize: Theme.fontSizeBody
                        }
                        Label {
                            Layout.fillWidth: true
                            text: choice.modelData.preview
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 4
                            elide: Text.ElideRight
                            color: Theme.secondaryText
                            font.pixelSize: Theme.fontSizeBody
                        }
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                visible: dialog.readings.kept === true
                text: qsTr("Another encoding")
                color: Theme.secondaryText
                font.pixelSize: Theme.fontSizeBody
            }
            ComboBox {
                id: other
                objectName: "otherEncoding"
                Layout.fillWidth: true
                visible: dialog.readings.kept === true
                model: dialog.controller.encodingNames()
                displayText: currentIndex < 0 ? qsTr("Choose…") : currentText
                Accessible.name: qsTr("Another encoding")
                onActivated: (index) => {
                    const preview = dialog.controller.previewIn(dialog.row, index)
                    otherPreview.text = preview === "" ? qsTr("The file is not valid in this encoding.") : preview
                    dialog.chosenPosition = preview === "" ? -1 : index
                    dialog.chosenName = preview === "" ? "" : other.textAt(index)
                }
            }
            Label {
                id: otherPreview
                Layout.fillWidth: true
                visible: text !== "" && dialog.readings.kept === true
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondaryText
                font.pixelSize: Theme.fontSizeBody
            }
        }
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 2 * Theme.spacing

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: Theme.alertPadding
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingLarge

            AlertButton {
                objectName: "readAsCancel"
                text: dialog.readings.kept ? qsTr("Cancel") : qsTr("OK")
                onClicked: dialog.reject()
            }
            AlertButton {
                id: confirm
                objectName: "readAsConfirm"
                isDefault: true
                visible: dialog.readings.kept === true
                enabled: dialog.chosenPosition >= 0
                opacity: enabled ? 1 : 0.4
                text: qsTr("Read again")
                onClicked: {
                    if (confirm.enabled && confirm.visible)
                        dialog.accept()
                }
            }
        }
    }

    onAccepted: {
        if (dialog.readings.kept && dialog.chosenPosition >= 0)
            dialog.controller.readAs(dialog.row, dialog.chosenPosition)
    }
}
