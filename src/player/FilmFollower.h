#pragma once

#include <QObject>

class PlayerController;
class Timer;
class UserSettings;

/**
 * When following the film listens: once a minute after a lock, while the player runs and the person
 * has chosen to follow (a choice kept in the user's settings). Pausing the player holds it, starting
 * the player again picks it up a minute later, and closing the player ends it. While it is not
 * wanted, no timer runs.
 */
class FilmFollower : public QObject
{
    Q_OBJECT

public:
    /** Time from one following listening's start to the next's, milliseconds. */
    static constexpr int interval = 60000;

    /** Follows for `player`, which must outlive it. */
    explicit FilmFollower(PlayerController &player, QObject *parent = nullptr);

    /** The person's choice: follow the film after a lock. */
    bool enabled() const;
    void setEnabled(bool on);

    /** Following listenings come now and then. */
    bool active() const;

    /** The player has been put in step with the film: following starts (when chosen), a minute from now. */
    void lockedOn();

signals:
    void enabledChanged();
    /** Time for a following listening. */
    void listenDue();
    /** Following has stopped (paused, turned off or closed): a following listening under way ends. */
    void stopped();

private:
    /** Runs the schedule, or stops it, as the player and the choice now want it. */
    void update(bool restart);
    bool wanted() const;

    PlayerController &m_player;
    UserSettings &m_settings;
    Timer *m_timer = nullptr;
    bool m_locked = false;
    bool m_closed = false;
};
