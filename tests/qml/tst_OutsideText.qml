import QtQuick
import QtQuick.Controls
import QtTest
import Cinecue

// Texts from outside (a web link's title, the service's film names and messages) are shown as they
// are: markup in them is neither drawn nor followed, and no picture it names is fetched.
TestCase {
    id: testCase
    name: "OutsideText"
    when: windowShown
    width: 390
    height: 844
    visible: true

    /** A text as a tracker would write it: a one-pixel picture of its own, then the words. */
    function markup(name) {
        return '<img src="http://tracker.test/' + name + '.png" width="1" height="1"><b>' + name + '</b>'
    }

    Component {
        id: rowComponent
        SubtitleRow {
            width: 390
            index: 0
            flagImage: ""
            hearingImpaired: false
            poster: ""
        }
    }
    Component {
        id: alertComponent
        Item {
            property alias alert: alert
            required property AlertState alertState
            width: 390
            height: 844
            Alert {
                id: alert
                state: parent.alertState
            }
        }
    }
    Component {
        id: previewComponent
        PosterScreen {
            width: 390
            height: 844
        }
    }
    // The app never shows outside text so: here a picture is asked for.
    Component {
        id: richComponent
        Text {
            textFormat: Text.StyledText
        }
    }

    function label(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    function test_markupIsShownAsItIs_data() {
        return [
            { tag: "a row: title and details", make: () => {
                const row = createTemporaryObject(rowComponent, testCase,
                                                  { title: markup("rowTitle"), detail: markup("rowDetail") })
                return [label(row, "title"), label(row, "detail")]
            } },
            { tag: "an alert: title and message", make: () => {
                const state = uiFactory.createAlertState()
                const screen = createTemporaryObject(alertComponent, testCase, { alertState: state })
                state.show(markup("alertMessage"), markup("alertTitle"))
                tryVerify(() => screen.alert.opened)
                return [screen.alert.header, label(screen.alert.contentItem, "alertMessage")]
            } },
            { tag: "the poster preview: film, details and language", make: () => {
                const controller = uiFactory.createPosterPreview(markup("previewFilm"), markup("previewYear"),
                                                                 markup("previewLanguage"))
                const preview = createTemporaryObject(previewComponent, testCase, { controller: controller })
                tryVerify(() => label(preview, "movieName").text !== "") // once the preview has loaded
                return [label(preview, "movieName"), label(preview, "subtitleLabel"), label(preview, "infoLabel")]
            } },
        ]
    }

    function test_markupIsShownAsItIs(data) {
        const labels = data.make()
        for (const shown of labels)
            verify(shown.text.indexOf("<img") >= 0, shown.text)
        waitForRendering(labels[0])
        const control = "http://control.test/" + data.tag.replace(/[^a-z]/g, "") + ".png"
        createTemporaryObject(richComponent, testCase, { text: '<img src="' + control + '" width="1" height="1">rich' })
        tryVerify(() => networkRequests.requested().indexOf(control) >= 0, 5000, "rich text asks for its picture")
        const trackers = networkRequests.requested().filter(url => url.indexOf("tracker.test") >= 0)
        compare(trackers, [])
    }
}
