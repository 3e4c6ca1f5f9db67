pragma Singleton
import QtQuick

// The app's colours and sizes: screens name them here and write no colour of their own. Dark and
// calm for a dark room: black backgrounds, white text, one blue accent, little else.
QtObject {
    // --- The app ---------------------------------------------------------------------------
    readonly property color background: "#000000"
    readonly property color primaryText: "#ffffff"
    /** Hints, captions and other text that steps back. */
    readonly property color secondaryText: "#9a9a9a"
    /** Lines between rows and around cards. */
    readonly property color separator: "#3a3a3c"
    /** Actions and the controls' accent (also the Material accent of the style). */
    readonly property color accent: "#0a84ff"
    /** The frame of the control that has the keyboard focus, where the style draws none of its own. */
    readonly property color focusRing: accent
    readonly property real focusRingWidth: 2
    /** Actions that delete or end something. */
    readonly property color destructive: "#ff453a"
    /** Raised surfaces on the black: cards, alerts, headers. */
    readonly property color surface: "#1c1c1e"
    /** A control or row while it is pressed. */
    readonly property color pressed: "#2c2c2e"
    /** The dimming behind a modal alert. */
    readonly property color scrim: "#99000000"
    /** No colour: a shape or background that is not filled. */
    readonly property color transparent: "transparent"

    // --- Alerts ----------------------------------------------------------------------------
    readonly property color alertBackground: surface
    readonly property color alertBorder: separator
    readonly property color alertTitle: primaryText
    readonly property color alertMessage: "#e5e5e7"
    readonly property color alertAction: accent
    readonly property color alertActionPressed: pressed
    readonly property real alertRadius: 14
    readonly property real alertMaximumWidth: 380
    readonly property real alertPadding: 20
    /** The space above the message of an alert without a title. */
    readonly property real alertTopPaddingWithoutTitle: 24
    readonly property real alertActionWidth: 120
    readonly property real alertActionHeight: 40
    readonly property real alertActionRadius: 8

    // --- The search screen -----------------------------------------------------------------
    readonly property real searchBarHeight: 56
    readonly property real searchToggleBarHeight: 48
    readonly property real searchSegmentWidth: 130
    readonly property real searchSegmentHeight: 34
    /** The season and episode bar; the results move down by as much in TV mode. */
    readonly property real searchTelevisionBarHeight: 40
    readonly property real searchTitlePictureSize: 96
    readonly property real searchSpinnerSize: 64
    readonly property real posterSheetMaximumWidth: 420
    readonly property real posterSheetMaximumHeight: 680
    /** The flag and the hearing-impaired symbol beside the preview's language. */
    readonly property real posterFlagHeight: 28

    // --- The player ------------------------------------------------------------------------
    readonly property color playerBackground: background
    /** The panel's symbols. */
    readonly property color playerIcon: primaryText
    /** The time texts and the position slider. */
    readonly property color playerControl: "#d0d0d0"
    /** The night mode's red: the eye symbol that switches it off (the cue text's red is the player's own). */
    readonly property color playerNightRed: "#ff0000"
    /** The running mark while the controls are hidden, and its night-mode twin. */
    /** Night mode (red text on): everything else of the player in dim red on black. */
    readonly property color playerNight: "#a00000"
    readonly property color playerNightDim: "#6a0000"
    readonly property color playerNightSurface: "#0c0000"
    readonly property color playerNightBorder: "#3a0000"
    /** The brief message of the shift ("+0.3 s"). */
    readonly property color playerMessage: "#d0d0d0"
    readonly property color playerMessageBackground: "#cc101010"
    /** Behind the listening panel over a running player: the cues dimmed. */
    readonly property color playerListenScrim: "#b3000000"
    readonly property real playerNudgeButtonWidth: 44
    readonly property real playerMenuWidth: 300
    readonly property color playerRunningMark: "#404040"
    readonly property color playerRunningMarkNight: "#6a0000"
    readonly property color playerStartButton: "#141414"
    readonly property color playerStartButtonPressed: "#262626"
    readonly property color playerStartButtonBorder: "#5a5a5a"
    readonly property real playerPanelHeight: 56
    readonly property real playerButtonWidth: 56
    readonly property real playerButtonHeight: 48
    readonly property real playerButtonMaximumSpacing: 28
    readonly property real playerTimeStripHeight: 40
    readonly property real playerStartButtonWidth: 420
    readonly property real playerStartButtonHeight: 64
    readonly property real playerStartButtonRadius: 12

    // --- The intro and the about screen ---------------------------------------------------
    /** The title's strokes. */
    readonly property color titleStroke: primaryText
    /** The about screen's backdrop, from its top to its bottom. */
    readonly property color infoBackdropTop: "#101a2a"
    readonly property color infoBackdropBottom: background
    /** The big screen on which the pictures take turns, and its frame. */
    readonly property color infoScreen: "#05070b"
    readonly property color infoScreenFrame: "#2a3242"
    /** The text line on the hand-held device. */
    readonly property color infoDeviceText: primaryText
    readonly property int fontSizeInfoDevice: 13

    // --- Lists of settings (the settings, the search languages) -------------------------------
    readonly property real listRowHeight: 44
    /** The space before a row's separator: none, rows and separators run to the list's edges. */
    readonly property real listSeparatorInset: 0

    // --- Subtitle rows (search results and the library) -------------------------------------
    readonly property real subtitleRowHeight: 88
    /** The space before the flag, and between the flag and the texts. */
    readonly property real subtitleRowMargin: 15
    /** The flag's frame; the hearing-impaired symbol has the same size. */
    readonly property real subtitleRowFlagWidth: 42
    readonly property real subtitleRowFlagHeight: 56
    readonly property real subtitleRowPosterWidth: 58
    readonly property real subtitleRowPosterHeight: 78
    /** How far from the row's right edge the poster starts, on a tablet and on a phone. */
    readonly property real subtitleRowPosterInsetPad: 63
    readonly property real subtitleRowPosterInsetPhone: 47
    /** The least space between the poster and the row's right edge. */
    readonly property real subtitleRowPosterMinimumMargin: 2
    /** The width of the delete action that a swipe uncovers. */
    readonly property real subtitleRowDeleteWidth: 88

    // --- Sizes -----------------------------------------------------------------------------
    readonly property real spacingTiny: 2
    readonly property real spacingSmall: 4
    readonly property real spacingMedium: 8
    readonly property real spacing: 12
    readonly property real spacingLarge: 16
    readonly property real spacingExtraLarge: 20
    /** Space between a screen's edge and its content. */
    readonly property real screenMargin: 24
    readonly property real cornerRadius: 8
    readonly property real borderWidth: 1

    readonly property int fontSizeCaption: 13
    readonly property int fontSizeBody: 15
    readonly property int fontSizeAction: 16
    readonly property int fontSizeTitle: 18
    readonly property int fontSizeHeadline: 20

    /** A window whose shorter side is at least this long is a pad (tablet). */
    readonly property real padMinimumShortSide: 600

    /** The window of `width` × `height` is a pad's rather than a phone's, in either orientation. */
    function isPad(width: real, height: real): bool {
        return Math.min(width, height) >= padMinimumShortSide
    }

    // --- Pictures --------------------------------------------------------------------------
    /** A flag picture in a list row (the pictures are 4:3). */
    readonly property real flagWidth: 32
    readonly property real flagHeight: 24
    /** The flag picture named `image` (a language's `languageImage`, e.g. "Germany.png"); none for "". */
    function flagSource(image: string): url {
        return image === "" ? "" : "qrc:/flags/" + image
    }
}
