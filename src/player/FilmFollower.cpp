/*
 * Runs a timer that emits listenDue one interval after a lock, and checks again whenever the
 * follow setting, the pause button's visibility or the player's dismissal changes. Each of these
 * calls update, which starts the timer when wanted() holds, or stops it and emits stopped.
 */
#include "player/FilmFollower.h"

#include "platform/TimeSource.h"
#include "platform/Timer.h"
#include "platform/UserSettings.h"
#include "player/PlayerController.h"

FilmFollower::FilmFollower(PlayerController &player, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_settings(*player.platform().settings)
{
    connect(&m_settings, &UserSettings::followFilmChanged, this, [this] {
        emit enabledChanged();
        // restart is false, so a countdown that is already running keeps its time.
        update(false);
    });
    // Playing or not: the pause button shows while the player runs.
    connect(m_player.controls(), &PlayerControls::pauseButtonVisibleChanged, this, [this] { update(false); });
    connect(&m_player, &PlayerController::dismissRequested, this, [this] {
        // m_closed is never reset here, so after dismissal wanted() stays false.
        m_closed = true;
        update(false);
    });
}

bool FilmFollower::enabled() const
{
    return m_settings.followFilm();
}

void FilmFollower::setEnabled(bool on)
{
    m_settings.setFollowFilm(on);
}

bool FilmFollower::active() const
{
    return m_timer && m_timer->isActive();
}

void FilmFollower::lockedOn()
{
    m_locked = true;
    // restart is true, so a new lock sets the next listening a full interval from now.
    update(true);
}

bool FilmFollower::wanted() const
{
    return m_locked && !m_closed && enabled() && m_player.controls()->pauseButtonVisible();
}

void FilmFollower::update(bool restart)
{
    if (wanted()) {
        if (active() && !restart)
            return;
        // Created once, on first need, and kept for later starts.
        if (!m_timer) {
            m_timer = m_player.platform().time->createTimer(this);
            connect(m_timer, &Timer::timeout, this, &FilmFollower::listenDue);
        }
        m_timer->start(interval, true);
    } else if (active()) {
        m_timer->stop();
        emit stopped();
    }
}
