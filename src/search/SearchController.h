#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QValidator>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "model/SubtitleDescription.h"
#include "platform/JsonFile.h"
#include "platform/Platform.h"
#include "player/PlayerController.h"
#include "search/PosterController.h"
#include "ui/AlertState.h"
#include "ui/SubtitleRowModel.h"

class PlayerFactory;
class PosterLookup;
class SubtitleLibrary;
class SubtitleProvider;

/**
 * The search screen (SearchScreen.qml): a title, or a series' title with season and episode, is
 * searched in the user's languages; the results are listed with flags and posters; a tapped result
 * opens its poster preview, whose play button downloads the subtitle, stores it in the library and
 * opens the player. Every failure ends in an alert titled by this screen with the service's message.
 *
 * The screen borrows the app's subtitle provider, poster lookup, library and player factory. What it presents
 * (an alert, the notice for Australia, the poster preview, the player) is one at a time: while one
 * is up nothing new is presented, and a further failure only changes the message of the alert.
 */
class SearchController : public QObject, private PosterListener
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search screen is made by App.createSearchController()")

    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString seasonText READ seasonText WRITE setSeasonText NOTIFY seasonTextChanged)
    Q_PROPERTY(QString episodeText READ episodeText WRITE setEpisodeText NOTIFY episodeTextChanged)
    Q_PROPERTY(bool searchingForTelevisionNotMovie READ searchingForTelevisionNotMovie NOTIFY
                   searchingForTelevisionNotMovieChanged)
    Q_PROPERTY(bool televisionBarVisible READ televisionBarVisible NOTIFY televisionBarVisibleChanged)
    Q_PROPERTY(bool viewLoaded READ viewLoaded NOTIFY viewLoadedChanged)
    Q_PROPERTY(QValidator *numberFieldValidator READ numberFieldValidator CONSTANT)
    Q_PROPERTY(bool returnKeyIsSearch READ returnKeyIsSearch NOTIFY returnKeyIsSearchChanged)
    Q_PROPERTY(bool titleViewVisible READ titleViewVisible NOTIFY titleViewVisibleChanged)
    Q_PROPERTY(bool overlayVisible READ overlayVisible NOTIFY overlayVisibleChanged)
    Q_PROPERTY(bool tableInteractive READ tableInteractive NOTIFY tableInteractiveChanged)
    Q_PROPERTY(bool cancelButtonVisible READ cancelButtonVisible NOTIFY cancelButtonVisibleChanged)
    Q_PROPERTY(bool hintVisible READ hintVisible NOTIFY hintVisibleChanged)
    Q_PROPERTY(bool thinking READ thinking NOTIFY thinkingChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(AlertState *alert READ alert CONSTANT)
    Q_PROPERTY(bool noticeVisible READ noticeVisible NOTIFY noticeVisibleChanged)
    Q_PROPERTY(PosterController *posterController READ posterController NOTIFY
                   posterControllerChanged)
    Q_PROPERTY(bool posterPresented READ posterPresented NOTIFY posterPresentedChanged)
    Q_PROPERTY(bool playerPresented READ playerPresented NOTIFY playerPresentedChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY searchResultChanged)
    Q_PROPERTY(SubtitleRowModel *rows READ rows CONSTANT)

public:
    /** What the screen reaches outside itself; the composition root supplies it. */
    struct Environment
    {
        /** The device's locale identifier, such as "en_AU". */
        QString localeName;
        /** The product's notice page for users in Australia ("/subtitlesAustralia.html" on its web site). */
        QUrl noticePage;
        /** Opens a web address in the system browser; false when it cannot. */
        std::function<bool(const QUrl &)> openUrl;
        /** The application delegate's `checkPending`: true when it has just opened a subtitle from outside. */
        std::function<bool()> checkPending;
    };

    /** The notice's three actions, in the order they are shown. */
    enum NoticeAction { SearchAnyway, CancelNotice, MoreInfo };
    Q_ENUM(NoticeAction)

    /**
     * A search screen on `platform`'s settings and analytics that searches with `provider`, shows
     * posters of `posters`, stores downloads in `library` and plays them with `players`; all
     * outlive it.
     */
    SearchController(const Platform &platform, SubtitleProvider &provider, PosterLookup &posters,
                     SubtitleLibrary &library, const PlayerFactory &players, Environment environment,
                     QObject *parent = nullptr);
    ~SearchController() override;

    SubtitleProvider *subtitlesService() const { return m_subtitlesService; }
    PosterLookup *imageService() const { return m_imageService; }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString seasonText() const { return m_seasonText; }
    void setSeasonText(const QString &text);
    QString episodeText() const { return m_episodeText; }
    void setEpisodeText(const QString &text);

    bool searchingForTelevisionNotMovie() const { return m_searchingForTelevisionNotMovie; }
    bool televisionBarVisible() const { return m_televisionBarVisible; }
    bool viewLoaded() const { return m_viewLoaded; }
    /** Season and episode accept only digits and "."; any other inserted text changes nothing. */
    QValidator *numberFieldValidator() const { return m_numberFieldValidator; }
    /** Whether the season and episode fields' return key reads "Search" (else "Done"). */
    bool returnKeyIsSearch() const { return m_returnKeyIsSearch; }
    bool titleViewVisible() const { return m_titleViewVisible; }
    bool overlayVisible() const { return m_overlayVisible; }
    /** Rows can be selected and the list scrolled. */
    bool tableInteractive() const { return m_tableInteractive; }
    bool cancelButtonVisible() const { return m_cancelButtonVisible; }
    bool hintVisible() const { return m_hintVisible; }
    /** The spinner runs. */
    bool thinking() const { return m_thinking; }
    /** A search is under way: Cancel and Escape end it. */
    bool searching() const { return m_searching; }
    /** The screen's alert (`alertController`): one "OK" action. */
    AlertState *alert() const { return m_alert; }
    bool noticeVisible() const { return m_noticeVisible; }
    /** The poster preview from its presentation until its dismissal has ended; null otherwise. */
    PosterController *posterController() const { return m_posterController; }
    /** The preview is up (false from the moment it starts leaving). */
    bool posterPresented() const { return m_posterPresented; }
    bool playerPresented() const { return m_playerPresented; }
    /** The player last opened, while it lives. */
    PlayerController *player() const { return m_player; }

    const QList<SubtitleDescription> &searchResult() const { return m_searchResult; }
    /** The result rows, each with the poster known for its film. */
    SubtitleRowModel *rows() const { return m_rows; }
    int resultCount() const { return int(m_searchResult.size()); }
    const std::optional<SubtitleDescription> &currentSubtitleDescription() const
    {
        return m_currentSubtitleDescription;
    }
    /** The poster address known for the result at `row`; empty while none is known. */
    Q_INVOKABLE QUrl posterURL(int row) const;
    /** Whether an alert, the notice, the preview or the player is up. */
    bool isPresenting() const;

    // Lifecycle
    /** Asks the delegate for a held link, then sets the screen up. */
    Q_INVOKABLE void viewDidLoad();
    /** The hint at the first appearance after launch; watches the keyboard again. */
    Q_INVOKABLE void viewDidAppear();
    /** Stops watching the keyboard; the hint goes without animation. */
    Q_INVOKABLE void viewWillDisappear();

    // Search bar, toggle, fields and overlay
    Q_INVOKABLE void searchBarTextDidBeginEditing();
    Q_INVOKABLE void searchBarSearchButtonClicked();
    /** Clears the title and ends editing; ends a search under way too. */
    Q_INVOKABLE void searchBarCancelButtonClicked();
    /** Ends the search under way, if any: the spinner stops, and its answer, should one still come, is dropped. */
    Q_INVOKABLE void cancelSearch();
    /** The film/TV toggle's segment changed (0 films, 1 TV). */
    Q_INVOKABLE void changeMovieTelevision(int selectedSegment);
    /**
     * The TV bar's fade ended; `finished` is false when another animation interrupted it. A fade to
     * films that finished hides the bar; an interrupted one leaves it visible.
     */
    Q_INVOKABLE void televisionBarAnimationEnded(bool finished);
    Q_INVOKABLE void textFieldDidBeginEditing();
    /** Return in the season or episode field: the field gives up the keyboard; searches when there is a title. */
    Q_INVOKABLE void textFieldShouldReturn();
    /** A tap on the overlay. */
    Q_INVOKABLE void deactivateDisable();
    /** The keyboard went away (on a desktop: the search field lost the focus). */
    Q_INVOKABLE void keyboardDidHide();
    Q_INVOKABLE void dismissHint();
    /** The user closed the hint. */
    Q_INVOKABLE void hintDismissedByUser();

    // Searching, the notice, results
    void searchNow();
    void reallySearchNow();
    Q_INVOKABLE void noticeActionChosen(NoticeAction action);
    Q_INVOKABLE void tableViewDidSelectRow(int row);

    // Preview and player
    /** The preview's sheet has gone; the preview is forgotten. */
    Q_INVOKABLE void posterViewDismissed();
    void displayAlert(const QString &message, const QString &title);
    /** The styles of the screen's alert. */
    enum AlertStyle { PlainAlert = 0, NoApiKeyAlert = 1, StorageProblemAlert = 2 };

signals:
    void searchTextChanged();
    void seasonTextChanged();
    void episodeTextChanged();
    void searchingForTelevisionNotMovieChanged();
    void televisionBarVisibleChanged();
    void viewLoadedChanged();
    void returnKeyIsSearchChanged();
    void titleViewVisibleChanged();
    void overlayVisibleChanged();
    void tableInteractiveChanged();
    void cancelButtonVisibleChanged();
    void hintVisibleChanged();
    void thinkingChanged();
    void searchingChanged();
    void noticeVisibleChanged();
    void posterControllerChanged();
    void posterPresentedChanged();
    void playerPresentedChanged();
    /** The rows changed (a new list, or an emptied one). */
    void searchResultChanged();
    /** Poster addresses became known; rows show them. */
    void postersChanged();
    /** The search bar should give up the keyboard. */
    void searchBarResignRequested();
    /** The person chose to set up the subtitle service (its API key) in the settings. */
    void subtitleServiceSettingsRequested();

private:
    void playPosterView(PosterController *preview) override;
    void cancelPosterView(PosterController *preview) override;

    void searchBarAction(bool activate);
    /** The alert for a failed search or download; offers the settings when the service has no API key. */
    void displayServiceFailure(const QString &message, const QString &title);
    void showResults();
    void showPosterScreen();
    void displayPosterInPosterPopup();
    void closePosterView();
    void showSubtitles();
    void displayWarning();
    /** The rows show `m_searchResult` with the posters known now. */
    void reloadRows();

    void receivedSearchData();
    void searchErrorReceived();
    void receivedDownloadData();
    /** The download is stored, or could not be: plays it, or says so. */
    void downloadStored(const JsonFile::WriteOutcome &stored);
    void downloadErrorReceived();
    /** Why the latest download failed, in words: the service's message, else the transfer's or the file's fault. */
    QString downloadFailureMessage() const;
    void receivedIMDBData();

    /** Sets `member` to `value`; emits `changed` when that changed it. */
    void setFlag(bool &member, bool value, void (SearchController::*changed)());
    void setTelevisionBarVisible(bool value) { setFlag(m_televisionBarVisible, value, &SearchController::televisionBarVisibleChanged); }
    void setReturnKeyIsSearch(bool value) { setFlag(m_returnKeyIsSearch, value, &SearchController::returnKeyIsSearchChanged); }
    void setTitleViewVisible(bool value) { setFlag(m_titleViewVisible, value, &SearchController::titleViewVisibleChanged); }
    void setOverlayVisible(bool value) { setFlag(m_overlayVisible, value, &SearchController::overlayVisibleChanged); }
    void setTableInteractive(bool value) { setFlag(m_tableInteractive, value, &SearchController::tableInteractiveChanged); }
    void setCancelButtonVisible(bool value) { setFlag(m_cancelButtonVisible, value, &SearchController::cancelButtonVisibleChanged); }
    void setHintVisible(bool value) { setFlag(m_hintVisible, value, &SearchController::hintVisibleChanged); }
    void setThinking(bool value) { setFlag(m_thinking, value, &SearchController::thinkingChanged); }
    void setSearching(bool value) { setFlag(m_searching, value, &SearchController::searchingChanged); }
    void setNoticeVisible(bool value) { setFlag(m_noticeVisible, value, &SearchController::noticeVisibleChanged); }
    void setPosterPresented(bool value) { setFlag(m_posterPresented, value, &SearchController::posterPresentedChanged); }
    void setPlayerPresented(bool value) { setFlag(m_playerPresented, value, &SearchController::playerPresentedChanged); }

    Platform m_platform;
    SubtitleProvider *m_subtitlesService;
    PosterLookup *m_imageService;
    SubtitleLibrary &m_library;
    const PlayerFactory &m_players;
    Environment m_environment;
    QValidator *m_numberFieldValidator;
    AlertState *m_alert;
    SubtitleRowModel *m_rows;

    QString m_searchText;
    QString m_seasonText;
    QString m_episodeText;
    QList<SubtitleDescription> m_searchResult;
    std::optional<SubtitleDescription> m_currentSubtitleDescription;
    PosterController *m_posterController = nullptr;
    QPointer<PlayerController> m_player;

    bool m_firstTime = true;
    bool m_searchingForTelevisionNotMovie = false;
    bool m_televisionBarVisible = false;
    bool m_viewLoaded = false;
    bool m_observingKeyboard = false;
    bool m_returnKeyIsSearch = false;
    bool m_titleViewVisible = true;
    bool m_overlayVisible = false;
    bool m_tableInteractive = true;
    bool m_cancelButtonVisible = false;
    bool m_hintVisible = false;
    bool m_thinking = false;
    bool m_searching = false;
    bool m_noticeVisible = false;
    bool m_posterPresented = false;
    bool m_playerPresented = false;

    std::function<void()> m_receivedSearchData;
    std::function<void()> m_searchErrorReceived;
    std::function<void()> m_receivedDownloadData;
    std::function<void()> m_downloadErrorReceived;
    std::function<void()> m_receivedIMDBData;
};
