#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "model/SubtitleDescription.h"
#include "model/Cue.h"
#include "platform/BoundedReply.h"

class PosterLookup;

/**
 * A subtitle service as the search screen sees it: a search that fills a list of descriptions, and
 * the download of one of them into cues. The classic XML-RPC client and the REST client are its two
 * implementations; which one the app uses is a setting (`SubtitleProviderChoice`), and no screen
 * asks which one it has.
 *
 * Each request hands over two callbacks; the provider calls the ones it holds at the moment of the
 * outcome, on the main thread, and the caller reads the outcome from `searchResults`, `cues`,
 * `failureMessage` and `busy`.
 */
class SubtitleProvider : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    /** How the latest download ended, for tools that say why one failed (the callbacks carry no reason). */
    enum class DownloadOutcome {
        None,            ///< no download finished yet
        NetworkFailed,   ///< no bytes: `downloadNetworkError` says why
        NoDecodableText, ///< the bytes fit none of the candidate encodings
        TooFewCues,      ///< decoded, but parsed into fewer than 2 cues (`subtitles` holds them)
        Parsed,          ///< at least 2 cues
        Refused,         ///< the service refused the download: `failureMessage` says why
    };

    /** What kind of failure the latest request ended in, for screens that offer a way out of it. */
    enum class FailureKind {
        None,          ///< no failure, or one without a particular way out
        NoApiKey,      ///< no API key is configured: the settings can take one
        KeyRefused,    ///< the service refused the API key
        SignInRefused, ///< the service refused the user name or password
        AllowanceUsed, ///< the day's downloads are used up
        TooManyRequests,
        Placeholder,   ///< the service sent its one-cue placeholder instead of the subtitle
        NoResults,     ///< the search found nothing: not a fault of the service
    };

    explicit SubtitleProvider(QObject *parent = nullptr);
    ~SubtitleProvider() override;

    /** True from the start of a search until its outcome. */
    virtual bool busy() const = 0;
    /** Searches in the user's languages; `season` and `episode` are empty for a film. */
    virtual void searchSubtitles(const QString &search, const QString &season, const QString &episode,
                                 Callback onData, Callback onError) = 0;
    /**
     * Ends the search under way, if any: its callbacks are not called, and an answer that still
     * arrives for it is dropped. Leaves a download alone.
     */
    virtual void cancelSearch() = 0;
    /** Downloads a search result's subtitle (its `downloadURL`) and parses it into `cues`. */
    virtual void downloadSubtitlesFromSearchURL(const QString &url, const QString &language, const QString &encoding,
                                                Callback onData, Callback onError) = 0;
    /** The results of the last search, sorted by download count, largest first. */
    virtual const QList<SubtitleDescription> &searchResults() const = 0;
    /** The cues of the last download. */
    virtual const QList<Cue> &cues() const = 0;
    /** The message of the latest failure, for the screen's alert; may be empty. */
    virtual QString failureMessage() const = 0;
    virtual FailureKind failureKind() const { return FailureKind::None; }
    virtual DownloadOutcome lastDownloadOutcome() const = 0;
    virtual QString lastDownloadNetworkError() const = 0;
    /**
     * The transfer of the latest download that brought no bytes (`NetworkFailed`): the network's
     * error and the HTTP status, if the server answered; empty otherwise.
     */
    virtual BoundedReply::Outcome lastDownloadFailure() const = 0;
    /**
     * The poster lookup the screens ask: a provider whose answers name a film's poster hands it
     * over as if the poster service had answered. The lookup must outlive the provider's use of it.
     */
    virtual void setPosterLookup(PosterLookup *) {}

    /**
     * The message for a download that parsed into fewer than two cues because the service sent
     * its placeholder (a single cue telling non-members that the file is for members); empty for
     * any other text.
     */
    static QString placeholderMessage(const QList<Cue> &cues);
};
