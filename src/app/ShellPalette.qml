import QtQuick

// The shell screens' colours, named in one place until the shared theme takes them over.
QtObject {
    readonly property color background: "#000000"
    readonly property color primaryText: "#ffffff"
    /** Hints and captions that step back. */
    readonly property color secondaryText: "#9a9a9a"
    /** Lines between rows and under bars. */
    readonly property color separator: "#3a3a3c"
    readonly property color accent: "#0a84ff"
    /** Bars and other raised surfaces on the black. */
    readonly property color surface: "#1c1c1e"
    /** A row while it is pressed. */
    readonly property color pressed: "#2c2c2e"

    readonly property int fontSizeBody: 15
    /** Rows, bar titles and single lines that stand alone. */
    readonly property int fontSizeAction: 16
    readonly property int fontSizeHeadline: 20
}
