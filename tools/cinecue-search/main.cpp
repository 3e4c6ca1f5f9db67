// cinecue-search: the app's search from a terminal, through the app's own service client.
//
//   cinecue-search [--provider rest|xmlrpc] [--tv --season N --episode N] [--languages CODE,CODE]
//                  [--download N [--out DIR]] TITLE
//
// Prints the results as the library stores descriptions (a JSON array, in the app's order). With
// --download N it downloads the N-th result, decodes and parses it as the app does, and stores the cue
// file and its list entry in DIR, or in the app's library when it can take the library's lock. The
// subtitle service's interface is the one chosen in the app's settings unless --provider names one.
//
// Exit status: 0 results (and a stored download), 1 no results, a failed search or a failed download
// (one line on standard error), 2 usage error.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "platform/AnalyticsReporter.h"
#include "platform/JsonFile.h"
#include "common/CommandLineTool.h"
#include "platform/Logging.h"
#include "platform/SingleInstance.h"
#include "platform/SystemTimeSource.h"
#include "platform/UserSettings.h"
#include "service/PosterLookup.h"
#include "service/XmlRpcSubtitleService.h"
#include "service/RestSubtitlesService.h"
#include "service/ServiceAddresses.h"
#include "service/SubtitleProviderChoice.h"
#include "storage/SubtitleLibrary.h"

namespace {

using CommandLineTool::fail;

enum ExitCode { Found = 0, Failed = 1, UsageError = 2 };

/** How long the poster lookup may take before the download is stored without a poster address. */
constexpr int posterWaitMs = 10000;

/** The characters the app's season and episode fields accept. */
bool isSeasonOrEpisode(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9.]+$"));
    return digits.match(text).hasMatch();
}

/** Why a download gave no cues, in the words of cinecue-srt. */
QString downloadFailure(const SubtitleProvider &service, const QString &language)
{
    using Outcome = SubtitleProvider::DownloadOutcome;
    switch (service.lastDownloadOutcome()) {
    case Outcome::NetworkFailed:
        return QStringLiteral("download failed: %1").arg(service.lastDownloadNetworkError());
    case Outcome::Refused:
        return service.failureMessage();
    case Outcome::NoDecodableText:
        return QStringLiteral("no decodable text: the bytes fit none of the encodings tried for language \"%1\"")
            .arg(language);
    case Outcome::TooFewCues:
        if (const QString placeholder = SubtitleProvider::placeholderMessage(service.cues()); !placeholder.isEmpty())
            return placeholder;
        return QStringLiteral("fewer than 2 cues (found %1): not a usable SubRip file").arg(service.cues().size());
    case Outcome::None:
    case Outcome::Parsed:
        break;
    }
    return QStringLiteral("download failed");
}

} // namespace

int main(int argc, char *argv[])
{
    Logging::install();
    CommandLineTool::install("cinecue-search");
    QCoreApplication app(argc, argv);
    // The app's settings (the chosen languages) and library.
    UserSettings::applyApplicationNames();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Searches the subtitle service exactly as Cinecue does and prints the results as JSON.\n"
        "Languages default to the ones chosen in the app. With --download N the N-th result is downloaded, "
        "decoded and parsed as the app does, and stored in DIR or in the app's library."));
    parser.addHelpOption();
    const QCommandLineOption tv(QStringLiteral("tv"), QStringLiteral("Search a series episode (with --season and --episode)."));
    const QCommandLineOption season(QStringLiteral("season"), QStringLiteral("The season number (with --tv)."),
                                    QStringLiteral("N"));
    const QCommandLineOption episode(QStringLiteral("episode"), QStringLiteral("The episode number (with --tv)."),
                                     QStringLiteral("N"));
    const QCommandLineOption languages(QStringLiteral("languages"),
                                       QStringLiteral("Search in these three-letter codes instead of the app's choice."),
                                       QStringLiteral("CODE,CODE"));
    const QCommandLineOption download(QStringLiteral("download"),
                                      QStringLiteral("Download, parse and store the N-th result (1 is the first)."),
                                      QStringLiteral("N"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Store the download in DIR instead of the app's library."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Print the app's log lines."));
    const QCommandLineOption providerOption(
        QStringLiteral("provider"),
        QStringLiteral("The subtitle service's interface: \"rest\" (the REST API) or \"xmlrpc\" (the classic "
                       "XML-RPC interface); the app's choice otherwise."),
        QStringLiteral("NAME"));
    parser.addOptions({providerOption, tv, season, episode, languages, download, out, verboseOption});
    parser.addPositionalArgument(QStringLiteral("TITLE"), QStringLiteral("The film's or series' title."));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(UsageError, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fprintf(stdout, "%s", qPrintable(parser.helpText()));
        return Found;
    }
    CommandLineTool::setVerbose(parser.isSet(verboseOption));

    const QStringList titles = parser.positionalArguments();
    if (titles.size() != 1 || titles.first().trimmed().isEmpty())
        return fail(UsageError, QStringLiteral("expected one TITLE (see --help)"));
    QString seasonText;
    QString episodeText;
    if (parser.isSet(tv)) {
        seasonText = parser.value(season);
        episodeText = parser.value(episode);
        if (!isSeasonOrEpisode(seasonText) || !isSeasonOrEpisode(episodeText))
            return fail(UsageError, QStringLiteral("--tv takes --season N and --episode N (digits and \".\")"));
    } else if (parser.isSet(season) || parser.isSet(episode)) {
        return fail(UsageError, QStringLiteral("--season and --episode go with --tv"));
    }

    std::optional<QStringList> languageCodes;
    if (parser.isSet(languages)) {
        static const QRegularExpression code(QStringLiteral("^[a-z]{3}$"));
        languageCodes = parser.value(languages).split(u',', Qt::SkipEmptyParts);
        for (const QString &c : std::as_const(*languageCodes)) {
            if (!code.match(c).hasMatch())
                return fail(UsageError, QStringLiteral("--languages takes three-letter codes joined by \",\": %1").arg(c));
        }
    }

    const QString providerName = parser.value(providerOption);
    if (parser.isSet(providerOption) && providerName != UserSettings::restProvider
        && providerName != UserSettings::xmlRpcProvider)
        return fail(UsageError, QStringLiteral("--provider takes \"rest\" or \"xmlrpc\""));

    int downloadNumber = 0;
    if (parser.isSet(download)) {
        bool ok = false;
        downloadNumber = parser.value(download).toInt(&ok);
        if (!ok || downloadNumber < 1)
            return fail(UsageError, QStringLiteral("--download takes a result number from 1"));
    } else if (parser.isSet(out)) {
        return fail(UsageError, QStringLiteral("--out goes with --download"));
    }

    // Where a download goes: DIR, or the app's library while no app runs for it.
    QString libraryDirectory;
    SystemTimeSource clock;
    std::unique_ptr<SingleInstance> libraryLock;
    if (downloadNumber > 0) {
        if (parser.isSet(out)) {
            libraryDirectory = QDir(parser.value(out)).absolutePath();
            if (!QDir().mkpath(libraryDirectory))
                return fail(Failed, QStringLiteral("cannot create %1").arg(libraryDirectory));
        } else {
            libraryDirectory = JsonFile::documentsDirectory();
            libraryLock = std::make_unique<SingleInstance>(libraryDirectory, clock);
            if (!libraryLock->lockLibraryForWriting())
                return fail(Failed, QStringLiteral("Cinecue is running and holds the library in %1: close it, "
                                                   "or store the download elsewhere with --out DIR")
                                        .arg(QDir::toNativeSeparators(libraryDirectory)));
        }
    }

    // The app's settings, or settings of this run alone that hold the given languages.
    QTemporaryDir scratch;
    std::unique_ptr<UserSettings> settings;
    if (languageCodes) {
        if (!scratch.isValid())
            return fail(Failed, QStringLiteral("cannot create a temporary folder"));
        settings = std::make_unique<UserSettings>(scratch.filePath(QStringLiteral("languages.ini")));
        settings->setUserLanguages(*languageCodes);
        const UserSettings app; // the rest of the app's choices stand
        settings->setSubtitleProvider(app.subtitleProvider());
        settings->setRestApiKey(app.restApiKey());
    } else {
        settings = std::make_unique<UserSettings>();
    }

    const ServiceAddresses addresses = ServiceAddresses::fromEnvironment();
    QNetworkAccessManager network;
    LogAnalyticsReporter analytics;
    SubtitleProviderChoice providers(&network, clock, analytics, *settings, addresses);
    SubtitleProvider &service = providerName == UserSettings::restProvider     ? providers.rest()
                                : providerName == UserSettings::xmlRpcProvider ? providers.xmlRpc()
                                                                                : providers.chosen();
    // As the search screen does, posters a search answer names are handed to the poster lookup.
    PosterLookup posters(&network, clock, addresses.posterServiceBase, addresses.posterAccessKey);
    service.setPosterLookup(&posters);

    // The search: the error callback may come first and the data callback right after it.
    QEventLoop loop;
    bool dataReceived = false;
    QString error;
    bool errorReceived = false;
    service.searchSubtitles(
        titles.first(), seasonText, episodeText,
        [&] {
            dataReceived = true;
            loop.quit();
        },
        [&] {
            if (!errorReceived)
                error = service.failureMessage();
            errorReceived = true;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        });
    loop.exec();
    if (errorReceived)
        return fail(Failed, error.isEmpty() ? QStringLiteral("the search failed") : error);
    if (!dataReceived || service.searchResults().isEmpty())
        return fail(Failed, QStringLiteral("the search failed"));

    const QList<SubtitleDescription> results = service.searchResults();
    CommandLineTool::printJson(QJsonDocument(SubtitleListStore::getFoundationFromSubtitleList(results)),
                               QJsonDocument::Indented);
    std::fflush(stdout);
    if (downloadNumber == 0)
        return Found;

    if (downloadNumber > results.size())
        return fail(UsageError, QStringLiteral("--download takes a result number from 1 to %1").arg(results.size()));
    SubtitleDescription chosen = results.at(downloadNumber - 1);
    const QString language = chosen.language.value_or(QString());

    bool downloaded = false;
    service.downloadSubtitlesFromSearchURL(
        chosen.downloadURL.value_or(QString()), language, chosen.subEncoding.value_or(QString()),
        [&] {
            downloaded = true;
            loop.quit();
        },
        [&] { loop.quit(); });
    loop.exec();
    if (!downloaded)
        return fail(Failed, downloadFailure(service, language));

    // As the poster preview does, the list entry keeps the poster address of the film, when the poster
    // service names one.
    if (const QString imdb = chosen.IMDBid.value_or(QString()); !imdb.isEmpty()) {
        int calls = 0;
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
        posters.loadIdentifiers({imdb}, [&] {
            if (++calls >= 2) // once on starting the request, once on its answer
                loop.quit();
        });
        if (calls < 2 && posters.getURL(imdb).isNull()) {
            giveUp.start(posterWaitMs);
            loop.exec();
        }
        if (const QString poster = posters.getURL(imdb); !poster.isNull())
            chosen.thumbURL = poster;
    }

    const QString identifier = chosen.IDSubtitleFile.value_or(QString());
    if (identifier.isEmpty())
        return fail(Failed, QStringLiteral("the result has no subtitle file identifier to store it under"));
    // Stored as the app stores a download: the cue file, then its list entry.
    SubtitleLibrary library(Platform{.time = &clock, .analytics = &analytics, .settings = settings.get(), .network = &network},
                            libraryDirectory);
    std::optional<JsonFile::WriteOutcome> stored;
    library.addDownload(service.cues(), chosen, [&](const JsonFile::WriteOutcome &outcome) { stored = outcome; });
    while (!stored)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!*stored)
        return fail(Failed, QStringLiteral("cannot store %1 in %2: %3")
                                .arg(identifier, QDir::toNativeSeparators(libraryDirectory), stored->reason));
    return Found;
}
