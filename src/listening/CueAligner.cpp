#include "listening/CueAligner.h"

#include <QRegularExpression>
#include <kiss_fftr.h>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

/** Subtitle time before the first cue that a recording may start at, seconds. */
constexpr double leadSeconds = 60;
/** Placements closer than this to the best one count as the same placement. */
constexpr double sameSeconds = 2;
/** How far the exact refinement looks either side of the coarse placement, seconds. */
constexpr double refineSeconds = 0.15;
/** How far the onsets may move the refined placement, seconds. */
constexpr double onsetSeconds = 0.4;
/** The heard activity is compared after removing its average over this many bins either side. */
constexpr int trendBins = 40;
/**
 * Cues after this subtitle time are left out: a stray cue at 99:59:59 would otherwise make every
 * search slide the heard speech along a hundred hours.
 */
constexpr double maxFilmSeconds = 6 * 3600;
/** How far either side of the place the player believes the film is at a search near it looks, seconds. */
constexpr double nearSeconds = 180;
/** How many distinct places are refined and compared. */
constexpr int candidatePlaces = 12;

const FrameRateCorrection::Kind candidateKinds[] = {
    FrameRateCorrection::None,    FrameRateCorrection::Ntsc_25, FrameRateCorrection::_25_Ntsc,
    FrameRateCorrection::_24_25,  FrameRateCorrection::_25_24,  FrameRateCorrection::Ntsc_24,
    FrameRateCorrection::_24_Ntsc,
};

/** Subtitle seconds per film second of a correction. */
double ratioOf(FrameRateCorrection::Kind kind)
{
    return 1 / FrameRateCorrection::factor(kind);
}

/** Cues that name a sound or carry song lyrics say nothing a voice detector hears as speech. */
bool isSpoken(const QString &text)
{
    static const QRegularExpression described(QStringLiteral(R"(^\s*([\[(][^\])]*[\])]\s*)+$)"));
    return !text.contains(QChar(0x266A)) && !text.contains(QChar(0x266B)) && !described.match(text).hasMatch();
}

} // namespace

struct CueAligner::Peak
{
    float score;
    std::size_t bin;
};

struct CueAligner::Spectrum
{
    int size = 0;
    kiss_fftr_cfg forward = nullptr;
    kiss_fftr_cfg inverse = nullptr;
    std::vector<kiss_fft_cpx> cues;
    /** Running sums of the cue bins and of their squares, for each window's mean and spread. */
    std::vector<double> sum;
    std::vector<double> sumOfSquares;
    /** Work space of the searches, kept from one to the next. */
    std::vector<float> stretched;
    /** How much of `stretched`, from its start, may hold values other than 0. */
    std::size_t stretchedUsed = 0;
    std::vector<double> bins;
    std::vector<double> running;
    std::vector<double> detrended;
    std::vector<float> sample;
    std::vector<float> rises;
    std::vector<Peak> peaks;
    std::vector<kiss_fft_cpx> heard;
    std::vector<kiss_fft_cpx> product;
    std::vector<float> correlation;
    std::vector<Scan> scans;

    ~Spectrum()
    {
        kiss_fftr_free(forward);
        kiss_fftr_free(inverse);
    }
};

double CueAligner::speechSeconds(const Cue &cue)
{
    // About fifteen characters a second, as people speak and as subtitles are timed for reading.
    const double spoken = 0.25 + cue.text.simplified().size() / 15.0;
    return std::clamp(spoken, 0.5, std::max(0.5, cue.endSeconds - cue.startSeconds));
}

CueAligner::CueAligner(const QList<Cue> &cues, std::optional<double> near)
    : m_near(near), m_spectrum(std::make_unique<Spectrum>())
{
    for (const Cue &cue : cues) {
        if (cue.endSeconds > cue.startSeconds && cue.startSeconds < maxFilmSeconds && isSpoken(cue.text))
            m_speech.emplace_back(cue.startSeconds, cue.startSeconds + speechSeconds(cue));
    }
    std::sort(m_speech.begin(), m_speech.end());
    m_start = -leadSeconds;
    const double end = (m_speech.empty() ? 0 : m_speech.back().second) + leadSeconds;
    m_cueBins.assign(std::size_t(std::ceil((end - m_start) / binSeconds)), 0.0f);
    for (const auto &[from, to] : m_speech) {
        const double a = (from - m_start) / binSeconds, b = (to - m_start) / binSeconds;
        for (auto bin = std::size_t(a); bin < m_cueBins.size() && double(bin) < b; ++bin)
            m_cueBins[bin] += float(std::min(b, double(bin + 1)) - std::max(a, double(bin)));
    }
    for (float &bin : m_cueBins)
        bin = std::min(bin, 1.0f);

    const std::size_t heardBins = std::size_t(maxSeconds * ratioOf(FrameRateCorrection::_25_Ntsc) / binSeconds) + 2;
    int size = 1024;
    while (std::size_t(size) < m_cueBins.size() + heardBins)
        size *= 2;
    Spectrum &spectrum = *m_spectrum;
    spectrum.size = size;
    spectrum.forward = kiss_fftr_alloc(size, 0, nullptr, nullptr);
    spectrum.inverse = kiss_fftr_alloc(size, 1, nullptr, nullptr);
    // The cue bins padded with zeros, in the searches' work space: a search clears what it uses.
    spectrum.stretched.assign(std::size_t(size), 0.0f);
    std::copy(m_cueBins.begin(), m_cueBins.end(), spectrum.stretched.begin());
    spectrum.stretchedUsed = m_cueBins.size();
    spectrum.cues.resize(std::size_t(size / 2 + 1));
    kiss_fftr(spectrum.forward, spectrum.stretched.data(), spectrum.cues.data());
    spectrum.heard.resize(spectrum.cues.size());
    spectrum.product.resize(spectrum.cues.size());
    spectrum.correlation.resize(std::size_t(size));
    spectrum.sum.assign(m_cueBins.size() + 1, 0);
    spectrum.sumOfSquares.assign(m_cueBins.size() + 1, 0);
    for (std::size_t i = 0; i < m_cueBins.size(); ++i) {
        spectrum.sum[i + 1] = spectrum.sum[i] + m_cueBins[i];
        spectrum.sumOfSquares[i + 1] = spectrum.sumOfSquares[i] + double(m_cueBins[i]) * m_cueBins[i];
    }
}

CueAligner::~CueAligner() = default;

void CueAligner::addFrames(const float *frames, qsizetype count)
{
    const auto room = qsizetype(maxSeconds * framesPerSecond) - qsizetype(m_frames.size());
    m_frames.insert(m_frames.end(), frames, frames + std::clamp<qsizetype>(count, 0, std::max<qsizetype>(room, 0)));
}

const CueAligner::Thresholds &CueAligner::thresholds(Reach reach) const
{
    return reach == Reach::Near ? m_nearThresholds : m_thresholds;
}

bool CueAligner::passes(const Placement &placement) const
{
    const Thresholds &thresholds = this->thresholds(placement.reach);
    return heardSeconds() >= thresholds.minSeconds && placement.speechShare >= thresholds.minSpeechShare
           && placement.margin >= thresholds.margin && placement.ratioMargin >= thresholds.ratioMargin;
}

bool CueAligner::confirms(const Placement &earlier, const Placement &later) const
{
    const Thresholds &thresholds = this->thresholds(later.reach);
    return earlier.margin >= thresholds.confirmMargin && earlier.speechShare >= thresholds.minSpeechShare
           && std::abs(earlier.offset - later.offset) <= 0.5;
}

double CueAligner::exactScore(double offset, double ratio) const
{
    // Pearson correlation of the frames with 1 inside a cue's speech and 0 outside.
    const std::size_t n = m_frames.size();
    double sumA = 0, sumAA = 0, sumC = 0, sumAC = 0;
    std::size_t next = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const double t = offset + ratio * (double(j) + 0.5) / framesPerSecond;
        while (next < m_speech.size() && m_speech[next].second <= t)
            ++next;
        const double a = m_frames[j];
        const double c = next < m_speech.size() && m_speech[next].first <= t ? 1 : 0;
        sumA += a;
        sumAA += a * a;
        sumC += c;
        sumAC += a * c;
    }
    const double varA = sumAA - sumA * sumA / double(n), varC = sumC - sumC * sumC / double(n);
    if (varA <= 1e-9 || varC <= 1e-9)
        return 0;
    return (sumAC - sumA * sumC / double(n)) / std::sqrt(varA * varC);
}

double CueAligner::onsetOffset(double offset, double ratio) const
{
    // Speech can be heard only in part under noise, which blurs where a stretch of it lies inside
    // its cue; where it starts stays sharp. Rises of the activity out of a quiet tenth of a second
    // are compared with the cues' starts, each a bump of `sigma` seconds.
    constexpr double sigma = 0.08;
    // Speech starts a little after its cue appears, and the detector needs some 30 ms to hear it.
    constexpr double onsetLag = 0.12;
    constexpr int quiet = 10;
    const std::size_t n = m_frames.size();
    std::vector<float> &rises = m_spectrum->rises;
    rises.resize(n);
    std::fill(rises.begin(), rises.begin() + std::ptrdiff_t(std::min<std::size_t>(quiet, n)), 0.0f);
    for (std::size_t j = quiet; j < n; ++j) {
        float before = 0;
        for (int k = 1; k <= quiet; ++k)
            before += m_frames[j - std::size_t(k)];
        rises[j] = std::max(0.0f, m_frames[j] - before / quiet);
    }
    const double heardEnd = offset + ratio * heardSeconds() + 1;
    auto score = [&](double candidate) {
        double sum = 0;
        for (const auto &[start, end] : m_speech) {
            if (start < candidate - 1 || start > heardEnd)
                continue;
            const double at = ((start - candidate) / ratio + onsetLag) * framesPerSecond;
            const auto from = std::size_t(std::max(0.0, at - 3 * sigma * framesPerSecond));
            const auto to = std::min(n, std::size_t(std::max(0.0, at + 3 * sigma * framesPerSecond)));
            for (std::size_t j = from; j < to; ++j) {
                const double d = (double(j) - at) / framesPerSecond;
                sum += rises[j] * std::exp(-d * d / (2 * sigma * sigma));
            }
        }
        return sum;
    };
    double best = offset, bestScore = score(offset);
    for (double step = -onsetSeconds; step <= onsetSeconds + 1e-9; step += 0.01) {
        const double s = score(offset + step);
        if (s > bestScore + 1e-9) {
            bestScore = s;
            best = offset + step;
        }
    }
    return best;
}

std::vector<double> CueAligner::detrendedBins(const std::vector<float> &frames, std::size_t framesPerBin,
                                              std::size_t trendBins)
{
    std::vector<double> bins, running, detrended;
    detrendedBins(frames, framesPerBin, trendBins, bins, running, detrended);
    return detrended;
}

void CueAligner::detrendedBins(const std::vector<float> &frames, std::size_t framesPerBin, std::size_t trendBins,
                               std::vector<double> &bins, std::vector<double> &running, std::vector<double> &detrended)
{
    const std::size_t count = frames.size() / framesPerBin;
    bins.assign(count, 0);
    for (std::size_t j = 0; j < count * framesPerBin; ++j)
        bins[j / framesPerBin] += frames[j] / double(framesPerBin);
    running.resize(count + 1);
    running[0] = 0;
    for (std::size_t j = 0; j < count; ++j)
        running[j + 1] = running[j] + bins[j];
    detrended.resize(count);
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t from = j > trendBins ? j - trendBins : 0;
        const std::size_t to = std::min(count, j + trendBins + 1);
        detrended[j] = bins[j] - (running[to] - running[from]) / double(to - from);
    }
}

void CueAligner::scan(const std::vector<double> &heard, std::vector<Scan> &scans) const
{
    Spectrum &spectrum = *m_spectrum;
    const std::size_t count = heard.size();
    scans.resize(std::size(candidateKinds));
    std::size_t used = 0;
    for (FrameRateCorrection::Kind kind : candidateKinds) {
        const double ratio = ratioOf(kind);
        // Heard bin j lies at subtitle bin offset + ratio × j: stretch the activity onto subtitle bins.
        const auto length = std::size_t(double(count - 1) * ratio) + 1;
        if (length + 1 >= m_cueBins.size())
            continue;
        std::vector<float> &stretched = spectrum.stretched;
        // Only the start was written by the last stretch (or the cue bins): the rest is still 0.
        if (spectrum.stretchedUsed > length)
            std::fill(stretched.begin() + std::ptrdiff_t(length),
                      stretched.begin() + std::ptrdiff_t(spectrum.stretchedUsed), 0.0f);
        spectrum.stretchedUsed = length;
        double mean = 0;
        for (std::size_t k = 0; k < length; ++k) {
            const double x = double(k) / ratio;
            const auto j = std::min(std::size_t(x), count - 1);
            const double t = x - double(j);
            const double v = j + 1 < count ? heard[j] * (1 - t) + heard[j + 1] * t : heard[j];
            stretched[k] = float(v);
            mean += v;
        }
        mean /= double(length);
        double norm = 0;
        for (std::size_t k = 0; k < length; ++k) {
            stretched[k] -= float(mean);
            norm += double(stretched[k]) * stretched[k];
        }
        norm = std::sqrt(norm);
        if (norm < 1e-9)
            continue;

        kiss_fftr(spectrum.forward, stretched.data(), spectrum.heard.data());
        for (std::size_t i = 0; i < spectrum.product.size(); ++i) {
            const kiss_fft_cpx &h = spectrum.heard[i], &c = spectrum.cues[i];
            // conj(h) × c: the correlation of the heard activity along the cues.
            spectrum.product[i].r = h.r * c.r + h.i * c.i;
            spectrum.product[i].i = h.r * c.i - h.i * c.r;
        }
        kiss_fftri(spectrum.inverse, spectrum.product.data(), spectrum.correlation.data());

        Scan &scan = scans[used++];
        scan.kind = kind;
        scan.ratio = ratio;
        // Every score is written below: the vector keeps its room from search to search.
        scan.scores.resize(m_cueBins.size() - length + 1);
        const double n = double(length);
        for (std::size_t d = 0; d < scan.scores.size(); ++d) {
            const double s = spectrum.sum[d + length] - spectrum.sum[d];
            const double ss = spectrum.sumOfSquares[d + length] - spectrum.sumOfSquares[d];
            const double variance = ss - s * s / n;
            scan.scores[d] = variance > 0.5
                ? float(spectrum.correlation[d] / spectrum.size / (norm * std::sqrt(variance)))
                : 0.0f;
        }
    }
    scans.resize(used);
}

CueAligner::Spread CueAligner::spreadOf(const std::vector<Scan> &scans)
{
    std::vector<float> sample;
    return spreadOf(scans, sample);
}

CueAligner::Spread CueAligner::spreadOf(const std::vector<Scan> &scans, std::vector<float> &sample)
{
    sample.clear();
    for (const Scan &scan : scans) {
        for (std::size_t d = 0; d < scan.scores.size(); d += 4)
            sample.push_back(scan.scores[d]);
    }
    if (sample.empty())
        return {};
    auto middle = sample.begin() + std::ptrdiff_t(sample.size() / 2);
    std::nth_element(sample.begin(), middle, sample.end());
    Spread spread;
    spread.median = *middle;
    for (float &value : sample)
        value = std::abs(value - float(spread.median));
    std::nth_element(sample.begin(), middle, sample.end());
    spread.deviation = std::max(1.4826 * *middle, 1e-6);
    return spread;
}

std::vector<std::size_t> CueAligner::peakPlaces(const std::vector<Scan> &scans, float floor, std::size_t from,
                                                std::size_t to, std::size_t apart, std::size_t count)
{
    std::vector<Peak> peaks;
    return peakPlaces(scans, floor, from, to, apart, count, peaks);
}

std::vector<std::size_t> CueAligner::peakPlaces(const std::vector<Scan> &scans, float floor, std::size_t from,
                                                std::size_t to, std::size_t apart, std::size_t count,
                                                std::vector<Peak> &peaks)
{
    peaks.clear();
    for (const Scan &scan : scans) {
        for (std::size_t d = from; d < std::min(to, scan.scores.size()); ++d) {
            const float score = scan.scores[d];
            if (score < floor)
                continue;
            bool highest = true;
            for (std::size_t e = d > 3 ? d - 3 : 0; highest && e < std::min(scan.scores.size(), d + 4); ++e)
                highest = scan.scores[e] <= score;
            if (highest)
                peaks.push_back({score, d});
        }
    }
    std::sort(peaks.begin(), peaks.end(), [](const Peak &a, const Peak &b) { return a.score > b.score; });
    std::vector<std::size_t> places;
    for (const Peak &peak : peaks) {
        if (places.size() == count)
            break;
        if (std::none_of(places.begin(), places.end(),
                         [&](std::size_t bin) { return peak.bin + apart >= bin && peak.bin <= bin + apart; }))
            places.push_back(peak.bin);
    }
    return places;
}

CueAligner::Placement CueAligner::refine(std::size_t place, const std::vector<Scan> &scans) const
{
    const auto same = std::size_t(sameSeconds / binSeconds);
    Placement here;
    here.score = -2;
    std::vector<std::pair<double, double>> ratioScores;
    float top = -1;
    std::vector<std::pair<const Scan *, std::size_t>> near;
    for (const Scan &scan : scans) {
        std::size_t nearBin = 0;
        float nearScore = -1;
        for (std::size_t d = place > same ? place - same : 0; d < std::min(scan.scores.size(), place + same + 1); ++d) {
            if (scan.scores[d] > nearScore) {
                nearScore = scan.scores[d];
                nearBin = d;
            }
        }
        top = std::max(top, nearScore);
        near.emplace_back(&scan, nearBin);
    }
    for (const auto &[scan, nearBin] : near) {
        if (scan->scores[nearBin] < 0.8 * top)
            continue;
        const double coarseOffset = m_start + double(nearBin) * binSeconds;
        // Every 30 ms first, then the 10 ms either side of the best of those.
        double bestStep = 0, bestStepScore = -2;
        for (double step = -refineSeconds; step <= refineSeconds + 1e-9; step += 0.03) {
            const double score = exactScore(coarseOffset + step, scan->ratio);
            if (score > bestStepScore) {
                bestStepScore = score;
                bestStep = step;
            }
        }
        double ratioScore = bestStepScore;
        for (double step : {bestStep - 0.02, bestStep - 0.01, bestStep, bestStep + 0.01, bestStep + 0.02}) {
            const double score = step == bestStep ? bestStepScore : exactScore(coarseOffset + step, scan->ratio);
            ratioScore = std::max(ratioScore, score);
            // Ratios a tenth of a percent apart score alike over a minute: without a clear
            // difference, keep the one found first (no correction comes first).
            if (score > here.score + 1e-3) {
                here.score = score;
                here.offset = coarseOffset + step;
                here.ratio = scan->ratio;
                here.correction = scan->kind;
            }
        }
        ratioScores.emplace_back(scan->ratio, ratioScore);
    }
    // A ratio that did not come close in the coarse search is clearly beaten.
    double otherRatio = here.score * 0.8;
    for (const auto &[ratio, score] : ratioScores) {
        if (std::abs(ratio / here.ratio - 1) > 0.005)
            otherRatio = std::max(otherRatio, score);
    }
    here.ratioMargin = here.score / std::max(otherRatio, 1e-6);
    return here;
}

CueAligner::Placement CueAligner::best(const std::vector<Placement> &refined)
{
    // Two coarse places can refine to the same one: the second best must lie elsewhere.
    Placement best = *std::max_element(refined.begin(), refined.end(),
                                       [](const Placement &a, const Placement &b) { return a.score < b.score; });
    double second = 1e-6;
    for (const Placement &other : refined) {
        if (std::abs(other.offset - best.offset) > sameSeconds)
            second = std::max(second, other.score);
    }
    best.margin = best.score / second;
    return best;
}

std::optional<CueAligner::Placement> CueAligner::search() const
{
    const auto framesPerBin = std::size_t(std::lround(binSeconds * framesPerSecond));
    if (m_speech.empty())
        return std::nullopt;
    Spectrum &spectrum = *m_spectrum;
    std::vector<double> &heard = spectrum.detrended;
    detrendedBins(m_frames, framesPerBin, trendBins, spectrum.bins, spectrum.running, heard);
    if (heard.size() < 20)
        return std::nullopt;
    std::vector<Scan> &scans = spectrum.scans;
    scan(heard, scans);
    if (scans.empty())
        return std::nullopt;

    // Only places well above the crowd of placements are worth a closer look.
    const Spread spread = spreadOf(scans, spectrum.sample);
    const auto floor = float(spread.median + 3 * spread.deviation);
    const double speechShare =
        double(std::count_if(m_frames.begin(), m_frames.end(), [](float a) { return a >= 0.5f; })) / double(m_frames.size());
    const auto placeIn = [&](std::size_t from, std::size_t to, Reach reach) -> std::optional<Placement> {
        std::vector<Placement> refined;
        for (std::size_t place : peakPlaces(scans, floor, from, to, std::size_t(sameSeconds / binSeconds),
                                            candidatePlaces, spectrum.peaks))
            refined.push_back(refine(place, scans));
        if (refined.empty())
            return std::nullopt;
        Placement placement = best(refined);
        placement.reach = reach;
        if (reach != Reach::WholeFilm) {
            // A few minutes may hold one peak over the floor: the second best is then the best score
            // elsewhere in them.
            const double bestBin = (placement.offset - m_start) / binSeconds;
            float elsewhere = 1e-6f;
            for (const Scan &scan : scans) {
                for (std::size_t d = from; d < std::min(to, scan.scores.size()); ++d) {
                    if (std::abs(double(d) - bestBin) > sameSeconds / binSeconds)
                        elsewhere = std::max(elsewhere, scan.scores[d]);
                }
            }
            placement.margin = std::min(placement.margin, placement.score / elsewhere);
        }
        placement.offset = onsetOffset(placement.offset, placement.ratio);
        placement.speechShare = speechShare;
        return placement;
    };
    std::optional<Placement> anywhere = placeIn(0, m_cueBins.size(), Reach::WholeFilm);
    if (m_near && anywhere) {
        // Near where the player believes the film is, fewer places compete: the best one there locks
        // on less speech, when it is also the best of the whole film.
        const double from = std::max(0.0, (*m_near - nearSeconds - m_start) / binSeconds);
        const double to = std::max(0.0, (*m_near + nearSeconds - m_start) / binSeconds);
        const std::optional<Placement> nearby = placeIn(std::size_t(from), std::size_t(to) + 1, Reach::Near);
        if (nearby && passes(*nearby) && std::abs(nearby->offset - anywhere->offset) <= 0.5)
            return nearby;
    }
    return anywhere;
}
