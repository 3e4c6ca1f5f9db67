// The stand-in subtitle and poster service: listens on loopback only and answers from a data
// folder of sample films, over XML-RPC ("/xml-rpc") and the REST API ("/api/v1"). Prints
// "Listening on <base address>" once it is ready.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

#include "SampleCatalogue.h"
#include "StandInServer.h"
#include "platform/WebAddress.h"

int main(int argc, char *argv[])
{
    // The variable is set only when empty, so a platform chosen by the caller is kept; it must be
    // set before the QGuiApplication below is built, because the platform plugin is picked at
    // construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // poster pictures are painted without a display
    // Messages are printed bare, with no category or other prefix.
    qSetMessagePattern(QStringLiteral("%{message}"));
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cinecue-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in subtitle and poster service for Cinecue (loopback only)."));
    parser.addHelpOption();
    // The default 0 lets listen() pick a free port; the printed base address then tells callers
    // which one was taken.
    const QCommandLineOption port({"p", "port"}, "Port to listen on (0: any free port).", "port", "0");
    // The default folder comes from the CINECUE_STANDIN_DATA macro, so the option is needed only
    // to serve other data.
    const QCommandLineOption data("data", "Folder of sample films (catalogue.json, subtitles/).", "folder", CINECUE_STANDIN_DATA);
    const QCommandLineOption status("status", "The \"status\" of search answers, such as \"401 Unauthorized\".", "text", "200 OK");
    const QCommandLineOption dataFalse("data-false", "Search answers carry \"data\" false.");
    const QCommandLineOption fault("fault", "Answer the chosen calls with an XML-RPC fault.");
    const QCommandLineOption blockPage("block-page", "Answer the chosen calls with a DNS filter's block page.");
    const QCommandLineOption blockHost("block-host", "Host named by the block page.", "host", "block.opendns.com");
    const QCommandLineOption noAnswer("no-answer", "Never answer the chosen calls.");
    const QCommandLineOption slow("slow", "Answer the chosen calls after this many milliseconds.", "ms", "0");
    const QCommandLineOption calls("calls", "Which calls misbehave: login, search or all.", "which", "search");
    const QCommandLineOption forget("forget-sessions", "End every session after one search (kept tokens get \"406 No session\").");
    const QCommandLineOption raw("raw-downloads", "Serve the files' own bytes on the subencoding-utf8 addresses.");
    const QCommandLineOption placeholder("placeholder", "XML-RPC downloads serve the one-cue notice for non-members.");
    const QCommandLineOption apiKey("api-key", "The REST API key accepted (others get 401).", "key", "standin-key");
    const QCommandLineOption account("account", "The REST account that can sign in.", "name:password", "demo:demo");
    const QCommandLineOption allowance("allowance", "REST downloads a day without an account (0: used up).", "n", "20");
    const QCommandLineOption accountAllowance("account-allowance", "REST downloads a day with the account.", "n", "100");
    const QCommandLineOption perPage("per-page", "REST search results per page.", "n", "60");
    const QCommandLineOption tooMany("too-many", "Answer the first N REST requests with 429 Too Many Requests.", "n", "0");
    const QCommandLineOption retryAfter("retry-after", "The Retry-After of those answers, in seconds.", "s", "1");
    const QCommandLineOption sessionHost("session-host", "The base_url a REST sign-in names.", "host", "api.opensubtitles.com");
    const QCommandLineOption redirectTo("redirect-to", "Answer the REST API, the poster look-ups and the chosen XML-RPC calls "
                                        "with \"302 Found\" to the same path on this address's host.", "url");
    // The joined names are shared by both options' help texts and by the error message for a bad
    // --endless or --drip.
    const QString kinds = StandInServer::answerKinds.join(u',');
    const QCommandLineOption endless("endless", "These answers stream without end, as fast as the client reads: a comma list of "
                                     + kinds + " or all (xml-rpc: the chosen calls).", "which");
    const QCommandLineOption drip("drip", "The bytes of these answers trickle, one per --drip-interval: a comma list of "
                                  + kinds + " or all.", "which");
    const QCommandLineOption dripInterval("drip-interval", "Milliseconds between two bytes of a --drip answer.", "ms", "1000");
    parser.addOptions({port, data, status, dataFalse, fault, blockPage, blockHost, noAnswer, slow, calls, forget, raw,
                       placeholder, apiKey, account, allowance, accountAllowance, perPage, tooMany, retryAfter, sessionHost,
                       redirectTo, endless, drip, dripInterval});
    // On --help or an unknown option the parser prints and exits here, before the catalogue is
    // loaded.
    parser.process(app);

    SampleCatalogue catalogue;
    QString error;
    // A catalogue that fails to load ends the program with 1, the code also used when listening
    // fails; bad option values below end it with 2.
    if (!catalogue.load(parser.value(data), &error)) {
        std::fprintf(stderr, "cinecue-standin: %s\n", qPrintable(error));
        return 1;
    }
    StandInServer::Options options;
    options.status = parser.value(status);
    options.dataFalse = parser.isSet(dataFalse);
    options.fault = parser.isSet(fault);
    options.blockPage = parser.isSet(blockPage);
    options.blockHost = parser.value(blockHost);
    options.noAnswer = parser.isSet(noAnswer);
    // toInt() gives 0 for text that is not a number, so a malformed --slow means no delay rather
    // than an error; the numeric options below behave the same way.
    options.delayMs = parser.value(slow).toInt();
    options.calls = parser.value(calls);
    options.forgetSessions = parser.isSet(forget);
    options.rawDownloads = parser.isSet(raw);
    options.placeholder = parser.isSet(placeholder);
    options.apiKey = parser.value(apiKey);
    options.account = parser.value(account);
    options.allowance = parser.value(allowance).toInt();
    options.accountAllowance = parser.value(accountAllowance).toInt();
    options.perPage = parser.value(perPage).toInt();
    options.tooManyRequests = parser.value(tooMany).toInt();
    options.retryAfter = parser.value(retryAfter).toInt();
    options.sessionHost = parser.value(sessionHost);
    // This check runs after the options are filled but before the server exists, so nothing has
    // been opened when it fails.
    if (options.calls != u"login" && options.calls != u"search" && options.calls != u"all") {
        std::fprintf(stderr, "cinecue-standin: --calls must be login, search or all\n");
        return 2;
    }
    options.redirectTo = parser.value(redirectTo);
    // The address is checked only when the option was given; left empty, redirectTo stays empty.
    if (parser.isSet(redirectTo)) {
        if (!WebAddress::isWebAddress(options.redirectTo)) {
            std::fprintf(stderr, "cinecue-standin: --redirect-to needs an http or https address\n");
            return 2;
        }
    }
    // A comma list of answer kinds, or "all"; false for an unknown name.
    auto readKinds = [](const QString &text, QSet<QString> *into) {
        // With SkipEmptyParts an empty value yields no names and the lambda returns true, so an
        // option that is not given chooses no kinds; "files, posters" gives the trimmed names
        // "files" and "posters".
        for (const QString &name : text.split(u',', Qt::SkipEmptyParts)) {
            // "all" adds every kind, and may appear beside other names, as in "all,files", with
            // the same result as "all".
            if (name.trimmed() == u"all") {
                for (const QString &kind : StandInServer::answerKinds)
                    into->insert(kind);
            } else if (StandInServer::answerKinds.contains(name.trimmed())) {
                into->insert(name.trimmed());
            } else {
                // The first unknown name stops the loop; any kinds already inserted stay in the
                // set, but the caller then exits.
                return false;
            }
        }
        return true;
    };
    // Because of short-circuiting, --drip is read only when --endless was valid, so the message
    // names both options.
    if (!readKinds(parser.value(endless), &options.endless) || !readKinds(parser.value(drip), &options.drip)) {
        std::fprintf(stderr, "cinecue-standin: --endless and --drip take a comma list of %s or all\n", qPrintable(kinds));
        return 2;
    }
    bool intervalOk = false;
    // intervalOk is false for text that is not a number, which, unlike the options above, is
    // refused rather than read as 0.
    options.dripIntervalMs = parser.value(dripInterval).toInt(&intervalOk);
    // At least 1 ms is required; a value of 0 or less is refused here with exit code 2.
    if (!intervalOk || options.dripIntervalMs < 1) {
        std::fprintf(stderr, "cinecue-standin: --drip-interval needs a number of milliseconds, 1 or more\n");
        return 2;
    }

    StandInServer server(catalogue, options);
    // A port that cannot be bound, for example one already in use, ends the program with the
    // server's own error text.
    if (!server.listen(quint16(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "cinecue-standin: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // This line is the readiness signal; fflush makes it reach a process reading through a pipe at
    // once instead of sitting in the stdout buffer.
    std::printf("Listening on %s\n", qPrintable(server.baseAddress()));
    std::fflush(stdout);
    // From here the server answers connections until the event loop ends.
    return app.exec();
}
