import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The floor: the least a Qt Quick Controls app of this kind takes (Material dark, a tab bar, a list
// of 2,000 rows), built and drawn as Cinecue is. Benchmarks measure Cinecue against it.
ApplicationWindow {
    visible: true
    Material.theme: Material.Dark
    color: "black"

    StackLayout {
        anchors.fill: parent
        currentIndex: bar.currentIndex
        ListView {
            model: 2000
            delegate: ItemDelegate {
                required property int index
                width: ListView.view.width
                text: "Film " + index
            }
        }
        Label { text: "Second tab" }
        Label { text: "Third tab" }
    }

    footer: TabBar {
        id: bar
        TabButton { text: "Search" }
        TabButton { text: "Library" }
        TabButton { text: "Settings" }
    }
}
