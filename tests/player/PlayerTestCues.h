#pragma once

#include <QList>

#include "model/Cue.h"

namespace PlayerTestCues {
/** A cue from `start` to `end` seconds. */
inline Cue cue(double start, double end, const QString &text, bool bold = false,
                           bool italics = false)
{
    Cue part;
    part.startSeconds = start;
    part.endSeconds = end;
    part.text = text;
    part.bold = bold;
    part.italics = italics;
    return part;
}

/** `count` cues of one second each, one every two seconds from second 1: "cue 0", "cue 1", ... */
inline QList<Cue> evenCues(int count)
{
    QList<Cue> cues;
    for (int i = 0; i < count; ++i)
        cues.append(cue(1 + 2 * i, 2 + 2 * i, QStringLiteral("cue %1").arg(i)));
    return cues;
}
} // namespace PlayerTestCues
