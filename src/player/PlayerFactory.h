#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "model/Cue.h"
#include "model/SubtitleDescription.h"
#include "platform/Platform.h"
#include "player/PlayerController.h"
#include "storage/PlaybackStateStore.h"

/**
 * Makes every player of the app: on the app's platform services, remembering what it plays in one
 * playback state file, and shown by one presenter (the app's player window over the main window).
 * The composition root makes it once; the screens that open players borrow it.
 */
class PlayerFactory
{
public:
    /** Shows a player that has its cues; from then on the presenter owns it. */
    using Presenter = std::function<void(PlayerController *)>;

    PlayerFactory(const Platform &platform, PlaybackStateStore states, Presenter presenter = {});

    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

    /**
     * A new player (not shown, owned by the caller) on `cues`, at least one, in `language`; with
     * `description`, it remembers its state under the description's identifier and names the film
     * after it.
     */
    PlayerController *make(const QList<Cue> &cues, const QString &language,
                           const std::optional<SubtitleDescription> &description = std::nullopt) const;
    /** Shows `player` with the presenter, which owns it from then on (deleted at once without one). */
    void present(PlayerController *player) const;
    /**
     * The same as make() then present(); the player while it is up (the presenter may refuse it:
     * then nullptr).
     */
    QPointer<PlayerController> open(const QList<Cue> &cues, const QString &language,
                                    const std::optional<SubtitleDescription> &description = std::nullopt) const;

    const Platform &platform() const { return m_platform; }

private:
    Platform m_platform;
    PlaybackStateStore m_states;
    Presenter m_presenter;
};
