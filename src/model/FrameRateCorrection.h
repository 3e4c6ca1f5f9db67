#pragma once

#include <QList>
#include <QString>
#include <optional>

/**
 * A frame-rate correction: the subtitle was timed for a release at `from` frames per second and the
 * film plays at `to`. A cue timed at s seconds then shows at film time s × from ÷ to.
 */
struct FrameRateCorrection
{
    enum Kind { None, Ntsc_25, _25_Ntsc, _24_25, _25_24, Ntsc_24, _24_Ntsc };

    /** 23.976 frames per second, exactly. */
    static constexpr double ntscRate = 24000.0 / 1001.0;

    /** Film seconds per cue second: 1 for None. */
    static double factor(Kind kind);
    /** The rate a correction starts from (0 for None). */
    static double fromRate(Kind kind);
    /** "23.976 → 25", or the translated "None". */
    static QString title(Kind kind);
    /** The stored name ("23.976-25"; "" for None) and back (None for anything else). */
    static QString storedName(Kind kind);
    static Kind fromStoredName(const QString &name);
    /**
     * The menu's order: with a known rate of 23.976, 24 or 25 (within 0.01), the corrections that start
     * from it first, after None; otherwise the fixed order.
     */
    static QList<Kind> menuOrder(std::optional<double> subtitleRate);
};
