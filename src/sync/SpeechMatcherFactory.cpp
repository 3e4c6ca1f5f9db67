/*
 * Builds a SpeechMatcher on the given cues and returns it as a SyncMatcher.
 */
#include "sync/ListenController.h"
#include "sync/SpeechMatcher.h"

std::unique_ptr<SyncMatcher> makeSpeechMatcher(const QList<LUMSubtitlePart> &cues)
{
    return std::make_unique<SpeechMatcher>(cues);
}
