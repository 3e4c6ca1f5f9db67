#include "sync/ListenController.h"

namespace {
/**
 * Stands in for the speech matcher until it is wired in here: hears everything and never locks, so
 * listening ends with "could not find" after its time.
 */
class NeverLockingMatcher : public SyncMatcher
{
public:
    void addSamples(const qint16 *, qsizetype count) override { m_samples += count; }
    double heardSeconds() const override { return double(m_samples) / sampleRate; }
    std::optional<SyncLock> lock() const override { return std::nullopt; }

private:
    qint64 m_samples = 0;
};
} // namespace

// INTEGRATOR: replace this body with `return std::make_unique<SpeechMatcher>(cues);` (and its
// include) once SpeechMatcher lands; this placeholder is the only one left by the listening work.
std::unique_ptr<SyncMatcher> makeSpeechMatcher(const QList<LUMSubtitlePart> &cues)
{
    Q_UNUSED(cues);
    return std::make_unique<NeverLockingMatcher>();
}
