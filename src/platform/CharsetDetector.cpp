/*
 * Opens an ICU detector for each call, gives it the bytes and asks for all of its matches. Each
 * match's name, confidence and language is copied into a Match. A failure in ICU gives an empty
 * list, or leaves out the match that failed.
 */
#include "platform/CharsetDetector.h"

#include <limits>
#include <memory>
#include <unicode/ucsdet.h>

namespace {

struct DetectorCloser
{
    // Closes the detector when the unique_ptr goes out of scope, on every return path.
    void operator()(UCharsetDetector *detector) const { ucsdet_close(detector); }
};

} // namespace

QList<CharsetDetector::Match> CharsetDetector::detectAll(QByteArrayView bytes)
{
    QList<Match> matches;
    if (bytes.isEmpty())
        return matches;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
    if (U_FAILURE(status))
        return matches;
    // ICU takes an int32_t length, so longer input is cut to its first 2^31−1 bytes.
    const qsizetype length = std::min<qsizetype>(bytes.size(), std::numeric_limits<int32_t>::max());
    ucsdet_setText(detector.get(), bytes.data(), int32_t(length), &status);
    int32_t found = 0;
    const UCharsetMatch **all = ucsdet_detectAll(detector.get(), &found, &status);
    if (U_FAILURE(status) || !all)
        return matches;
    for (int32_t i = 0; i < found; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        Match match;
        match.name = ucsdet_getName(all[i], &matchStatus);
        match.confidence = ucsdet_getConfidence(all[i], &matchStatus);
        if (const char *language = ucsdet_getLanguage(all[i], &matchStatus))
            match.language = language;
        // A match whose status failed, or that has no name, is skipped; the rest keep ICU's order.
        if (U_SUCCESS(matchStatus) && !match.name.isEmpty())
            matches.append(match);
    }
    return matches;
}
