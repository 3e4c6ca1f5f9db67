/*
 * Builds the listening matcher as a SpeechMatcher over the given cues, passing `near` through
 * unchanged.
 */
#include "player/ListenController.h"
#include "listening/SpeechMatcher.h"

std::unique_ptr<ListeningMatcher> makeSpeechMatcher(const QList<Cue> &cues, std::optional<double> near)
{
    return std::make_unique<SpeechMatcher>(cues, near);
}
