/*
 * Drives the subtitle search screen. It holds the search text, the film-or-series choice and the
 * season and episode fields, runs searches through the subtitle provider, and lists the results
 * with posters from the poster lookup. A chosen result is previewed in a PosterController, then
 * downloaded, stored in the library and handed to a player. Provider, library and poster replies
 * return through callbacks holding the controller weakly. isPresenting gates new alerts, the
 * locale notice, previews and list taps.
 */
#include "search/SearchController.h"

#include <QDebug>
#include <QRegularExpression>

#include "platform/AnalyticsReporter.h"
#include "player/PlayerController.h"
#include "player/PlayerFactory.h"
#include "model/SubtitleFormats.h"
#include "search/NumberFieldValidator.h"
#include "storage/SubtitleLibrary.h"
#include "service/PosterLookup.h"
#include "service/SubtitleProvider.h"
#include "ui/AlertState.h"

namespace {
// When the environment's locale name equals this exactly, a search shows a notice before it runs.
const QString australianLocale = QStringLiteral("en_AU");
} // namespace

SearchController::SearchController(const Platform &platform, SubtitleProvider &provider, PosterLookup &posters,
                                   SubtitleLibrary &library, const PlayerFactory &players, Environment environment,
                                   QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_subtitlesService(&provider)
    , m_imageService(&posters)
    , m_library(library)
    , m_players(players)
    , m_environment(std::move(environment))
    , m_numberFieldValidator(new NumberFieldValidator(this))
    , m_alert(new AlertState(this))
    , m_rows(new SubtitleRowModel(this))
{
    // The alert's default button acts according to the alert's style: the missing-key alert asks
    // for the service settings, and the storage-problem alert plays the subtitles that could not
    // be kept. Other styles and the cancel button do nothing here.
    connect(m_alert, &AlertState::actionChosen, this, [this](bool defaultAction) {
        if (defaultAction && m_alert->style() == NoApiKeyAlert)
            emit subtitleServiceSettingsRequested();
        if (defaultAction && m_alert->style() == StorageProblemAlert)
            showSubtitles();
    });

    // The five callbacks hold the screen weakly and do nothing once it is gone.
    const QPointer<SearchController> self(this);
    // These callbacks are built once and reused for every request, so each search, download and
    // poster load reports back through the same member functions.
    m_receivedSearchData = [self] {
        if (self)
            self->receivedSearchData();
    };
    m_searchErrorReceived = [self] {
        if (self)
            self->searchErrorReceived();
    };
    m_receivedDownloadData = [self] {
        if (self)
            self->receivedDownloadData();
    };
    m_downloadErrorReceived = [self] {
        if (self)
            self->downloadErrorReceived();
    };
    m_receivedIMDBData = [self] {
        if (self)
            self->receivedIMDBData();
    };
}

SearchController::~SearchController() = default;

// --- Properties ------------------------------------------------------------------------------

void SearchController::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void SearchController::setSeasonText(const QString &text)
{
    if (text == m_seasonText)
        return;
    m_seasonText = text;
    emit seasonTextChanged();
}

void SearchController::setEpisodeText(const QString &text)
{
    if (text == m_episodeText)
        return;
    m_episodeText = text;
    emit episodeTextChanged();
}

// Returns an empty URL for a row out of range, a result without an IMDB id, or a null address from
// the poster lookup.
QUrl SearchController::posterURL(int row) const
{
    if (row < 0 || row >= m_searchResult.size())
        return {};
    const auto &imdbId = m_searchResult.at(row).IMDBid;
    if (!imdbId)
        return {};
    const QString address = m_imageService->getURL(*imdbId);
    return address.isNull() ? QUrl() : QUrl(address);
}

bool SearchController::isPresenting() const
{
    // True while the alert, the locale notice, the poster preview or the player covers the screen.
    return m_alert->visible() || m_noticeVisible || m_posterPresented || m_playerPresented;
}

// --- Lifecycle -------------------------------------------------------------------------------

void SearchController::viewDidLoad()
{
    // A link held since launch goes to the library now. The screen sets itself up all the same:
    // otherwise the season and episode fields would lack their rule and return key for the session.
    if (m_environment.checkPending)
        m_environment.checkPending();
    m_observingKeyboard = true;
    // viewLoadedChanged fires only on the first load.
    if (!m_viewLoaded) {
        m_viewLoaded = true;
        emit viewLoadedChanged();
    }
}

void SearchController::viewDidAppear()
{
    // The hint is shown only at the first appearance.
    if (m_firstTime) {
        m_firstTime = false;
        setHintVisible(true);
    }
    // Watched again at every appearance, so that the overlay and the Cancel button always follow
    // the keyboard.
    if (m_viewLoaded)
        m_observingKeyboard = true;
}

void SearchController::viewWillDisappear()
{
    // While the screen is away, keyboardDidHide is ignored, so it cannot reset the overlay and
    // list behind another screen.
    m_observingKeyboard = false;
    setHintVisible(false);
}

// --- Search bar, toggle, fields and overlay --------------------------------------------------

void SearchController::searchBarAction(bool activate)
{
    // Activating hides the title, locks the list and shows the overlay and Cancel. Deactivating
    // unlocks the list, asks the screen to drop the bar's focus and hides Cancel, but leaves the
    // overlay alone. Callers hide the overlay themselves, except a search, which keeps it until
    // showResults.
    setTitleViewVisible(false);
    setTableInteractive(!activate);
    if (activate)
        setOverlayVisible(true);
    else
        emit searchBarResignRequested();
    setCancelButtonVisible(activate);
}

void SearchController::searchBarTextDidBeginEditing()
{
    searchBarAction(true);
    dismissHint();
}

void SearchController::searchBarSearchButtonClicked()
{
    searchNow();
}

void SearchController::searchBarCancelButtonClicked()
{
    // The running search is cancelled before the text is cleared; then the overlay goes and the
    // bar is deactivated.
    cancelSearch();
    setSearchText(QString());
    setOverlayVisible(false);
    searchBarAction(false);
}

void SearchController::cancelSearch()
{
    // Without a running search there is nothing to undo, so the overlay and list stay as they are.
    if (!m_searching)
        return;
    m_subtitlesService->cancelSearch();
    setSearching(false);
    setThinking(false);
    setOverlayVisible(false);
    setTableInteractive(true);
}

void SearchController::changeMovieTelevision(int selectedSegment)
{
    // Segment 1 means television; any other index means film.
    const bool television = selectedSegment == 1;
    const bool changed = television != m_searchingForTelevisionNotMovie;
    m_searchingForTelevisionNotMovie = television;
    dismissHint();
    // The bar is shown at once, but it is hidden only in televisionBarAnimationEnded, after the
    // fade.
    if (television)
        setTelevisionBarVisible(true);
    // Last, so that the screen starts its fade with the bar shown.
    if (changed)
        emit searchingForTelevisionNotMovieChanged();
}

void SearchController::televisionBarAnimationEnded(bool finished)
{
    // An interrupted animation, or a switch back to television before it ends, leaves the bar
    // shown.
    if (finished && !m_searchingForTelevisionNotMovie)
        setTelevisionBarVisible(false);
}

void SearchController::textFieldDidBeginEditing()
{
    if (!m_viewLoaded)
        return;
    // The return key reads Search only when there is text to search for.
    setReturnKeyIsSearch(!m_searchText.isEmpty());
}

void SearchController::textFieldShouldReturn()
{
    if (!m_viewLoaded)
        return;
    // Return with an empty search text does nothing.
    if (!m_searchText.isEmpty())
        searchNow();
}

void SearchController::deactivateDisable()
{
    // Overlay taps are ignored while the provider is busy, so a running search keeps its overlay.
    if (m_subtitlesService->busy())
        return;
    setOverlayVisible(false);
    searchBarAction(false);
}

void SearchController::keyboardDidHide()
{
    // A hidden keyboard ends editing: the overlay goes, the list takes taps and Cancel hides,
    // while the search bar keeps its text.
    if (!m_observingKeyboard)
        return;
    setOverlayVisible(false);
    setTableInteractive(true);
    setCancelButtonVisible(false);
}

void SearchController::dismissHint()
{
    setHintVisible(false);
}

void SearchController::hintDismissedByUser()
{
    setHintVisible(false);
}

// --- Searching -------------------------------------------------------------------------------

void SearchController::searchNow()
{
    // A series is searched by its episode: without both numbers the service would search films.
    static const QRegularExpression digit(QStringLiteral("\\d"));
    // For example, season "S1" with episode "" fails, because the episode has no digit; the alert
    // shows and no search starts.
    if (m_searchingForTelevisionNotMovie && (!m_seasonText.contains(digit) || !m_episodeText.contains(digit))) {
        setOverlayVisible(false);
        searchBarAction(false);
        displayAlert(tr("To search a TV series, give the numbers of its season and episode."),
                     tr("Season and episode"));
        return;
    }
    // The search waits for the notice, and runs only if noticeActionChosen receives SearchAnyway.
    if (m_environment.localeName == australianLocale) {
        displayWarning();
        return;
    }
    reallySearchNow();
}

void SearchController::displayWarning()
{
    // If something already covers the screen, no notice is shown, and this search is dropped.
    if (isPresenting())
        return;
    setNoticeVisible(true);
}

void SearchController::noticeActionChosen(NoticeAction action)
{
    // A choice arriving after the notice has closed is ignored, so a repeated tap cannot search
    // twice.
    if (!m_noticeVisible)
        return;
    setNoticeVisible(false);
    switch (action) {
    case SearchAnyway:
        reallySearchNow();
        break;
    case CancelNotice:
        break;
    case MoreInfo:
        // The page opens only when both an opener and a valid address are set; no search runs in
        // this case.
        if (m_environment.openUrl && m_environment.noticePage.isValid())
            m_environment.openUrl(m_environment.noticePage);
        break;
    }
}

void SearchController::reallySearchNow()
{
    searchBarAction(false);
    // Old results are cleared and the rows reloaded before the request, so the list stays empty
    // while the search runs.
    if (!m_searchResult.isEmpty()) {
        m_searchResult.clear();
        emit searchResultChanged();
    }
    reloadRows();
    // A film search sends null season and episode texts, whatever the fields hold.
    if (m_searchingForTelevisionNotMovie)
        m_subtitlesService->searchSubtitles(m_searchText, m_seasonText, m_episodeText, m_receivedSearchData,
                                            m_searchErrorReceived);
    else
        m_subtitlesService->searchSubtitles(m_searchText, QString(), QString(), m_receivedSearchData,
                                            m_searchErrorReceived);
    // searching is cleared by either reply; thinking is cleared by showResults.
    setSearching(true);
    setThinking(true);
}

void SearchController::receivedSearchData()
{
    setSearching(false);
    // The provider's results replace the list wholesale.
    m_searchResult = m_subtitlesService->searchResults();
    emit searchResultChanged();
    showResults();
}

void SearchController::searchErrorReceived()
{
    setSearching(false);
    // Finding nothing is no fault: its alert says so plainly.
    const bool nothingFound = m_subtitlesService->failureKind() == SubtitleProvider::FailureKind::NoResults;
    displayServiceFailure(m_subtitlesService->failureMessage(), nothingFound ? tr("No results") : tr("Search problem"));
    showResults();
    searchBarAction(false);
}

void SearchController::showResults()
{
    setOverlayVisible(false);
    setTableInteractive(true);
    reloadRows();
    setThinking(false);
    // Posters are requested after every reply, even for an empty list; receivedIMDBData fills the
    // rows when the lookup answers.
    m_imageService->load(m_searchResult, m_receivedIMDBData);
}

void SearchController::reloadRows()
{
    QList<SubtitleRowModel::Row> rows;
    rows.reserve(m_searchResult.size());
    for (int row = 0; row < m_searchResult.size(); ++row)
        rows.append({m_searchResult.at(row), posterURL(row)});
    m_rows->setRows(rows);
}

void SearchController::receivedIMDBData()
{
    // Every row's poster is read again, because one reply may cover several results; an open
    // preview is refreshed too.
    for (int row = 0; row < m_searchResult.size(); ++row)
        m_rows->setPoster(row, posterURL(row));
    emit postersChanged();
    if (m_posterController && m_posterPresented)
        displayPosterInPosterPopup();
}

// --- Preview ---------------------------------------------------------------------------------

void SearchController::tableViewDidSelectRow(int row)
{
    // The list takes no taps while editing or while something is presented over it.
    if (!m_tableInteractive || isPresenting())
        return;
    if (row < 0 || row >= m_searchResult.size()) {
        qWarning().noquote() << "ERROR: Selected an invalid element";
        return;
    }
    // The description is copied, so a later search does not change what the preview and the
    // download use.
    m_currentSubtitleDescription = m_searchResult.at(row);
    showPosterScreen();
}

void SearchController::showPosterScreen()
{
    dismissHint();
    if (isPresenting())
        return;
    if (m_posterController) {
        // The previous preview is still leaving: it is forgotten now.
        m_posterController->deleteLater();
        m_posterController = nullptr;
    }
    // The controller is both the delegate and the parent of the preview. The preview is deleted
    // later, by posterViewDismissed or when a new preview replaces it.
    m_posterController = new PosterController(m_currentSubtitleDescription, this, this);
    emit posterControllerChanged();
    setPosterPresented(true);
    // The address may already be known from an earlier lookup; otherwise receivedIMDBData sets it
    // when the lookup answers.
    displayPosterInPosterPopup();
}

void SearchController::displayPosterInPosterPopup()
{
    if (!m_currentSubtitleDescription || !m_posterController)
        return;
    const auto &imdbId = m_currentSubtitleDescription->IMDBid;
    const QString address = imdbId ? m_imageService->getURL(*imdbId) : QString();
    // The library keeps the poster address with the subtitle.
    m_currentSubtitleDescription->thumbURL = address.isNull() ? std::nullopt : std::optional<QString>(address);
    // A null address leaves the preview with an empty URL until a later poster reply.
    m_posterController->setPosterSource(address.isNull() ? QUrl() : QUrl(address));
}

void SearchController::cancelPosterView(PosterController *)
{
    // Only cancelling is logged.
    m_platform.analytics->logEvent(QStringLiteral("PosterCancel"));
    closePosterView();
}

void SearchController::playPosterView(PosterController *)
{
    // The preview closes first; the download then uses the controller's own copy of the
    // description.
    closePosterView();
    if (!m_currentSubtitleDescription)
        return;
    setOverlayVisible(true);
    setThinking(true);
    const SubtitleDescription &description = *m_currentSubtitleDescription;
    // A missing URL, language or encoding is sent as a null text; the reply arrives at
    // receivedDownloadData or downloadErrorReceived.
    m_subtitlesService->downloadSubtitlesFromSearchURL(
        description.downloadURL.value_or(QString()), description.language.value_or(QString()),
        description.subEncoding.value_or(QString()), m_receivedDownloadData, m_downloadErrorReceived);
}

void SearchController::closePosterView()
{
    // This only hides the preview; the PosterController stays alive until posterViewDismissed.
    setPosterPresented(false);
}

void SearchController::posterViewDismissed()
{
    // Ignored while a preview is presented, so a late dismissal of an old preview cannot delete
    // the new one.
    if (m_posterPresented || !m_posterController)
        return;
    m_posterController->deleteLater();
    m_posterController = nullptr;
    emit posterControllerChanged();
}

// --- Download and player ---------------------------------------------------------------------

void SearchController::receivedDownloadData()
{
    if (!m_currentSubtitleDescription)
        return;
    const QPointer<SearchController> self(this);
    // Storing reports back asynchronously to downloadStored, and the reply is dropped if the
    // controller is gone by then.
    m_library.addDownload(m_subtitlesService->cues(), *m_currentSubtitleDescription,
                          [self](const JsonFile::WriteOutcome &stored) {
                              if (self)
                                  self->downloadStored(stored);
                          });
}

void SearchController::downloadStored(const JsonFile::WriteOutcome &stored)
{
    if (!m_currentSubtitleDescription)
        return;
    // On failure, the alert's Play button runs showSubtitles with the cues the provider still
    // holds.
    if (!stored) {
        // Nothing says it was kept: the person may still watch it now.
        setThinking(false);
        setOverlayVisible(false);
        const SubtitleDescription &description = *m_currentSubtitleDescription;
        // The film name falls back to the subtitle file id when it is absent.
        m_alert->show(SubtitleLibrary::storageFailureMessage(
                          description.movieName.value_or(description.IDSubtitleFile.value_or(QString())), stored)
                          + u' ' + tr("It can still be played now."),
                      tr("Storage problem"), StorageProblemAlert, tr("Cancel"), tr("Play"));
        return;
    }
    showSubtitles();
}

void SearchController::showSubtitles()
{
    setThinking(false);
    setOverlayVisible(false);
    // The player needs cues; a download that gave none is reported as a failure and never gets here.
    if (m_subtitlesService->cues().isEmpty())
        return;
    // The player gets the cues, the result's language (null when absent) and the description.
    PlayerController *player = m_players.make(m_subtitlesService->cues(),
                                              m_currentSubtitleDescription->language.value_or(QString()),
                                              m_currentSubtitleDescription);
    m_player = player;
    // Each handler compares against m_player, so an older player cannot hide a newer one; a
    // destroyed player also clears the flag when m_player is already null.
    connect(player, &PlayerController::dismissRequested, this, [this, player] {
        if (m_player == player)
            setPlayerPresented(false);
    });
    connect(player, &QObject::destroyed, this, [this, player] {
        if (!m_player || m_player == player)
            setPlayerPresented(false);
    });
    setPlayerPresented(true);
    // The flag is set before the player is presented, so isPresenting is already true while the
    // player opens.
    m_players.present(player);
}

QString SearchController::downloadFailureMessage() const
{
    // The provider's own message wins; otherwise a message is built from the last download
    // outcome.
    if (const QString message = m_subtitlesService->failureMessage(); !message.isEmpty())
        return message;
    if (!m_currentSubtitleDescription)
        return {};
    const SubtitleDescription &description = *m_currentSubtitleDescription;
    // An empty film name, not only a missing one, falls back to the subtitle file id.
    const QString name = description.movieName.value_or(QString()).isEmpty()
        ? description.IDSubtitleFile.value_or(QString())
        : *description.movieName;
    const QList<Cue> &cues = m_subtitlesService->cues();
    switch (m_subtitlesService->lastDownloadOutcome()) {
    case SubtitleProvider::DownloadOutcome::NetworkFailed:
        return SubtitleLibrary::fetchFailureMessage(name, description.downloadURL.value_or(QString()),
                                                    m_subtitlesService->lastDownloadFailure());
    case SubtitleProvider::DownloadOutcome::NoDecodableText:
        // No decodable text means no cues, so the count given is 0.
        return SubtitleLibrary::readFailureMessage(name, SubtitleFormats::Format::SubRip, 0);
    case SubtitleProvider::DownloadOutcome::TooFewCues:
        // A file of one cue may be the service's notice for non-members.
        if (const QString placeholder = SubtitleProvider::placeholderMessage(cues); !placeholder.isEmpty())
            return placeholder;
        return SubtitleLibrary::readFailureMessage(name, SubtitleFormats::Format::SubRip, cues.size());
    // These outcomes build no message, and an empty text is returned.
    case SubtitleProvider::DownloadOutcome::None:
    case SubtitleProvider::DownloadOutcome::Parsed:
    case SubtitleProvider::DownloadOutcome::Refused:
        break;
    }
    return {};
}

void SearchController::downloadErrorReceived()
{
    displayServiceFailure(downloadFailureMessage(), tr("Download problem"));
    setThinking(false);
    setOverlayVisible(false);
    searchBarAction(false);
}

void SearchController::displayAlert(const QString &message, const QString &title)
{
    // With nothing covering the screen, a plain alert opens.
    if (!isPresenting()) {
        m_alert->show(message, title);
        return;
    }
    // Failures never stack alerts: the alert that is up shows the newest message, under its own
    // title (a failure must not read "No results").
    if (m_alert->visible())
        m_alert->show(message, title, m_alert->style(), m_alert->cancelText(), m_alert->defaultText());
}

void SearchController::displayServiceFailure(const QString &message, const QString &title)
{
    // The missing-key alert with its Settings button opens only for that failure on an uncovered
    // screen; any other case goes through displayAlert.
    if (m_subtitlesService->failureKind() != SubtitleProvider::FailureKind::NoApiKey || isPresenting()) {
        displayAlert(message, title);
        return;
    }
    m_alert->show(message, title, NoApiKeyAlert, tr("OK"), tr("Settings"));
}

// --- Setters ---------------------------------------------------------------------------------

void SearchController::setFlag(bool &member, bool value, void (SearchController::*changed)())
{
    // Shared body of the boolean setters: the change signal is passed as a member pointer and
    // emitted only when the value differs.
    if (member == value)
        return;
    member = value;
    emit(this->*changed)();
}
