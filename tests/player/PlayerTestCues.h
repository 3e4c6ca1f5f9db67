#pragma once

#include <QList>

#include "model/LUMSubtitlePart.h"

namespace PlayerTestCues {
/** A cue from `start` to `end` seconds. */
inline LUMSubtitlePart cue(double start, double end, const QString &text, bool bold = false,
                           bool italics = false)
{
    LUMSubtitlePart part;
    part.startSeconds = start;
    part.endSeconds = end;
    part.text = text;
    part.bold = bold;
    part.italics = italics;
    return part;
}

/** `count` cues of one second each, one every two seconds from second 1: "cue 0", "cue 1", ... */
inline QList<LUMSubtitlePart> evenCues(int count)
{
    QList<LUMSubtitlePart> cues;
    for (int i = 0; i < count; ++i)
        cues.append(cue(1 + 2 * i, 2 + 2 * i, QStringLiteral("cue %1").arg(i)));
    return cues;
}
} // namespace PlayerTestCues
