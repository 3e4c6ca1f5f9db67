#include "service/SubtitleProviderChoice.h"

#include "platform/UserSettings.h"
#include "service/XmlRpcSubtitleService.h"
#include "service/RestSubtitlesService.h"

SubtitleProviderChoice::SubtitleProviderChoice(QNetworkAccessManager *network, TimeSource &time,
                                               AnalyticsReporter &analytics, const UserSettings &settings,
                                               const ServiceAddresses &addresses, QObject *parent)
    : SubtitleProvider(parent),
      m_settings(&settings),
      m_override(addresses.providerOverride),
      m_xmlRpc(new XmlRpcSubtitleService(network, time, analytics, settings, addresses, this)),
      m_rest(new RestSubtitlesService(network, time, analytics, settings, addresses, this)),
      m_latest(&chosen())
{
}

SubtitleProvider &SubtitleProviderChoice::chosen() const
{
    const QString name = m_override.isEmpty() ? m_settings->subtitleProvider() : m_override;
    if (name == UserSettings::restProvider)
        return *m_rest;
    return *m_xmlRpc;
}

bool SubtitleProviderChoice::busy() const
{
    return m_xmlRpc->busy() || m_rest->busy();
}

void SubtitleProviderChoice::searchSubtitles(const QString &search, const QString &season, const QString &episode,
                                             Callback onData, Callback onError)
{
    m_latest = m_searchedWith = &chosen();
    m_latest->searchSubtitles(search, season, episode, std::move(onData), std::move(onError));
}

void SubtitleProviderChoice::cancelSearch()
{
    m_xmlRpc->cancelSearch();
    m_rest->cancelSearch();
}

void SubtitleProviderChoice::downloadSubtitlesFromSearchURL(const QString &url, const QString &language,
                                                            const QString &encoding, Callback onData,
                                                            Callback onError)
{
    // A result is downloaded by the client that found it.
    m_latest = m_searchedWith ? m_searchedWith : &chosen();
    m_latest->downloadSubtitlesFromSearchURL(url, language, encoding, std::move(onData), std::move(onError));
}

void SubtitleProviderChoice::setPosterLookup(PosterLookup *lookup)
{
    m_xmlRpc->setPosterLookup(lookup);
    m_rest->setPosterLookup(lookup);
}
