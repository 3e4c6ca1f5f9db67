/*
 * Builds PlayerControllers that all share one platform, one playback state store and one
 * presenter. make() gives a new player the store, language, cues and description. present() hands
 * the player to the presenter, or deletes it when there is none. open() chains the two and returns
 * a guarded pointer that reads null once the player has been deleted.
 */
#include "player/PlayerFactory.h"

#include "player/PlayerController.h"

PlayerFactory::PlayerFactory(const Platform &platform, PlaybackStateStore states, Presenter presenter)
    : m_platform(platform)
    , m_states(std::move(states))
    , m_presenter(std::move(presenter))
{
}

PlayerController *PlayerFactory::make(const QList<Cue> &cues, const QString &language,
                                      const std::optional<SubtitleDescription> &description) const
{
    auto *player = new PlayerController(m_platform);
    player->playbackStateStore() = m_states;
    player->setLanguage(language);
    player->setSubtitles(cues);
    player->setCurrentSubtitleDescription(description);
    return player;
}

void PlayerFactory::present(PlayerController *player) const
{
    // Without a presenter the player is deleted at once, so open() then returns a null pointer.
    if (m_presenter)
        m_presenter(player);
    else
        delete player;
}

QPointer<PlayerController> PlayerFactory::open(const QList<Cue> &cues, const QString &language,
                                               const std::optional<SubtitleDescription> &description) const
{
    // The QPointer is taken before present(), so if the presenter deletes the player, the pointer
    // that is returned reads null instead of dangling.
    const QPointer<PlayerController> player = make(cues, language, description);
    present(player);
    return player;
}
