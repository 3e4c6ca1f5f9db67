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
/** Speech is heard a little after its cue appears: onsets are looked for this much later, seconds. */
constexpr double onsetLagSeconds = 0.1;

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

struct CueAligner::Template
{
    std::vector<kiss_fft_cpx> spectrum;
    /** Running sums of the bins and of their squares, for each window's mean and spread. */
    std::vector<double> sum;
    std::vector<double> sumOfSquares;
};

struct CueAligner::Spectrum
{
    int size = 0;
    kiss_fftr_cfg forward = nullptr;
    kiss_fftr_cfg inverse = nullptr;
    Template speech;
    Template starts;
    /** Work space of the searches, kept from one to the next. */
    std::vector<float> stretched;
    /** How much of `stretched`, from its start, may hold values other than 0. */
    std::size_t stretchedUsed = 0;
    std::vector<double> bins;
    std::vector<double> running;
    std::vector<double> detrended;
    std::vector<float> smoothedLevels;
    std::vector<float> levelRises;
    std::vector<double> onsets;
    std::vector<float> sample;
    std::vector<float> rises;
    std::vector<Peak> peaks;
    std::vector<kiss_fft_cpx> heard;
    std::vector<kiss_fft_cpx> product;
    std::vector<float> correlation;
    std::vector<float> onsetScores;
    std::vector<Scan> scans;

    ~Spectrum()
    {
        kiss_fftr_free(forward);
        kiss_fftr_free(inverse);
    }

    /** `bins`' spectrum and running sums; uses `stretched`, which it leaves zero from `bins.size()` on. */
    void makeTemplate(const std::vector<float> &bins, Template &out)
    {
        std::fill(stretched.begin(), stretched.begin() + std::ptrdiff_t(stretchedUsed), 0.0f);
        std::copy(bins.begin(), bins.end(), stretched.begin());
        stretchedUsed = bins.size();
        out.spectrum.resize(std::size_t(size / 2 + 1));
        kiss_fftr(forward, stretched.data(), out.spectrum.data());
        out.sum.assign(bins.size() + 1, 0);
        out.sumOfSquares.assign(bins.size() + 1, 0);
        for (std::size_t i = 0; i < bins.size(); ++i) {
            out.sum[i + 1] = out.sum[i] + bins[i];
            out.sumOfSquares[i + 1] = out.sumOfSquares[i] + double(bins[i]) * bins[i];
        }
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
    // The searches' work space: a search clears what it uses.
    spectrum.stretched.assign(std::size_t(size), 0.0f);
    m_startBins.assign(m_cueBins.size(), 0.0f);
    for (const auto &[from, to] : m_speech) {
        const auto bin = std::size_t((from + onsetLagSeconds - m_start) / binSeconds);
        if (bin < m_startBins.size())
            m_startBins[bin] += 1;
    }
    spectrum.makeTemplate(m_startBins, spectrum.starts);
    spectrum.makeTemplate(m_cueBins, spectrum.speech);
    spectrum.heard.resize(spectrum.speech.spectrum.size());
    spectrum.product.resize(spectrum.speech.spectrum.size());
    spectrum.correlation.resize(std::size_t(size));
}

CueAligner::~CueAligner() = default;

void CueAligner::addFrames(const float *frames, qsizetype count, const float *levels)
{
    const auto room = qsizetype(maxSeconds * framesPerSecond) - qsizetype(m_frames.size());
    const qsizetype taken = std::clamp<qsizetype>(count, 0, std::max<qsizetype>(room, 0));
    m_frames.insert(m_frames.end(), frames, frames + taken);
    m_levelsKnown = m_levelsKnown && (levels || taken == 0);
    if (m_levelsKnown)
        m_levels.insert(m_levels.end(), levels, levels + taken);
    else
        m_levels.clear();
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
    return earlier.heardSeconds >= thresholds.minSeconds && earlier.margin >= thresholds.confirmMargin
           && earlier.speechShare >= thresholds.minSpeechShare && std::abs(earlier.offset - later.offset) <= 0.5
           && std::abs(earlier.ratio / later.ratio - 1) <= 0.002;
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

std::vector<double> CueAligner::onsetBins(const std::vector<float> &levels, std::size_t framesPerBin)
{
    std::vector<float> smoothed, rises;
    std::vector<double> bins;
    onsetBins(levels, framesPerBin, smoothed, rises, bins);
    return bins;
}

void CueAligner::onsetBins(const std::vector<float> &levels, std::size_t framesPerBin, std::vector<float> &smoothed,
                           std::vector<float> &rises, std::vector<double> &bins)
{
    // How far back a rise may start, frames; how much it must rise, and how near the dialogue's
    // level it must come, dB.
    constexpr std::size_t riseFrames = 30;
    constexpr float minRise = 6, maxRise = 20, underDialogue = 10;
    const std::size_t n = levels.size();
    bins.clear();
    if (n < framesPerBin)
        return;
    smoothed.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t from = j > 0 ? j - 1 : 0, to = std::min(n, j + 2);
        smoothed[j] = std::accumulate(levels.begin() + std::ptrdiff_t(from), levels.begin() + std::ptrdiff_t(to), 0.0f)
                      / float(to - from);
    }
    // The dialogue: the loudest tenth of what was heard.
    rises.assign(smoothed.begin(), smoothed.end());
    auto tenth = rises.begin() + std::ptrdiff_t(n * 9 / 10);
    std::nth_element(rises.begin(), tenth, rises.end());
    const float dialogue = *tenth;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t from = j > riseFrames ? j - riseFrames : 0;
        const float lowest = *std::min_element(smoothed.begin() + std::ptrdiff_t(from), smoothed.begin() + std::ptrdiff_t(j + 1));
        rises[j] = smoothed[j] > dialogue - underDialogue ? std::clamp(smoothed[j] - lowest - minRise, 0.0f, maxRise) : 0.0f;
    }
    // The strongest rise of each bin, spread over a bin or two either side: speech starts a little
    // before or after its cue. A rise holds for a third of a second, so the strongest bin is the one
    // where it starts or the next.
    const std::size_t count = n / framesPerBin;
    std::vector<double> peaks(count);
    for (std::size_t k = 0; k < count; ++k)
        peaks[k] = *std::max_element(rises.begin() + std::ptrdiff_t(k * framesPerBin),
                                     rises.begin() + std::ptrdiff_t((k + 1) * framesPerBin));
    constexpr double spread[] = {0.25, 0.5, 1, 0.5, 0.25};
    bins.assign(count, 0);
    for (std::size_t k = 0; k < count; ++k) {
        double sum = 0;
        for (int i = -2; i <= 2; ++i) {
            const auto at = std::ptrdiff_t(k) + i;
            if (at >= 0 && at < std::ptrdiff_t(count))
                sum += spread[i + 2] * peaks[std::size_t(at)];
        }
        // A few dB of rise already says much; twenty say little more.
        bins[k] = std::log(2 + sum);
    }
}

bool CueAligner::correlate(const std::vector<double> &heard, double ratio, const Template &cues,
                           std::vector<float> &scores) const
{
    Spectrum &spectrum = *m_spectrum;
    const std::size_t count = heard.size();
    // Heard bin j lies at subtitle bin offset + ratio × j: stretch the heard bins onto subtitle bins.
    const auto length = std::size_t(double(count - 1) * ratio) + 1;
    std::vector<float> &stretched = spectrum.stretched;
    // Only the start was written by the last stretch (or a template): the rest is still 0.
    if (spectrum.stretchedUsed > length)
        std::fill(stretched.begin() + std::ptrdiff_t(length), stretched.begin() + std::ptrdiff_t(spectrum.stretchedUsed),
                  0.0f);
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
        return false;

    kiss_fftr(spectrum.forward, stretched.data(), spectrum.heard.data());
    for (std::size_t i = 0; i < spectrum.product.size(); ++i) {
        const kiss_fft_cpx &h = spectrum.heard[i], &c = cues.spectrum[i];
        // conj(h) × c: the correlation of the heard bins along the cues.
        spectrum.product[i].r = h.r * c.r + h.i * c.i;
        spectrum.product[i].i = h.r * c.i - h.i * c.r;
    }
    kiss_fftri(spectrum.inverse, spectrum.product.data(), spectrum.correlation.data());

    // Every score is written below: the vector keeps its room from search to search.
    scores.resize(m_cueBins.size() - length + 1);
    const double n = double(length);
    for (std::size_t d = 0; d < scores.size(); ++d) {
        const double s = cues.sum[d + length] - cues.sum[d];
        const double ss = cues.sumOfSquares[d + length] - cues.sumOfSquares[d];
        const double variance = ss - s * s / n;
        scores[d] = variance > 0.5 ? float(spectrum.correlation[d] / spectrum.size / (norm * std::sqrt(variance)))
                                           : 0.0f;
    }
    return true;
}

void CueAligner::scan(const std::vector<double> &heard, const std::vector<double> &onsets, std::vector<Scan> &scans) const
{
    Spectrum &spectrum = *m_spectrum;
    const std::size_t count = heard.size();
    const bool withOnsets = onsets.size() == count;
    scans.resize(std::size(candidateKinds));
    std::size_t used = 0;
    for (FrameRateCorrection::Kind kind : candidateKinds) {
        const double ratio = ratioOf(kind);
        const auto length = std::size_t(double(count - 1) * ratio) + 1;
        if (length + 1 >= m_cueBins.size())
            continue;
        Scan &scan = scans[used];
        // Activity that never changes (voices in the background all along) says nothing; the onsets
        // may still.
        const bool active = correlate(heard, ratio, spectrum.speech, scan.scores);
        const bool rising = withOnsets && correlate(onsets, ratio, spectrum.starts, spectrum.onsetScores);
        if (!active && !rising)
            continue;
        ++used;
        scan.kind = kind;
        scan.ratio = ratio;
        scan.onsets.clear();
        if (!active)
            scan.scores.assign(m_cueBins.size() - length + 1, 0.0f);
        if (rising) {
            scan.onsets.resize(scan.scores.size());
            for (std::size_t d = 0; d < scan.scores.size(); ++d) {
                scan.onsets[d] = float(onsetWeight) * spectrum.onsetScores[d];
                scan.scores[d] += scan.onsets[d];
            }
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
        // The onsets' share stays as the coarse search found it: they refine the offset later.
        const double onsets = scan->onsets.empty() ? 0 : scan->onsets[nearBin];
        const auto score = [&](double offset) { return exactScore(offset, scan->ratio) + onsets; };
        // Every 30 ms first, then the 10 ms either side of the best of those.
        double bestStep = 0, bestStepScore = -2;
        for (double step = -refineSeconds; step <= refineSeconds + 1e-9; step += 0.03) {
            const double stepScore = score(coarseOffset + step);
            if (stepScore > bestStepScore) {
                bestStepScore = stepScore;
                bestStep = step;
            }
        }
        double ratioScore = bestStepScore;
        for (double step : {bestStep - 0.02, bestStep - 0.01, bestStep, bestStep + 0.01, bestStep + 0.02}) {
            const double stepScore = step == bestStep ? bestStepScore : score(coarseOffset + step);
            ratioScore = std::max(ratioScore, stepScore);
            // Ratios a tenth of a percent apart score alike over a minute: without a clear
            // difference, keep the one found first (no correction comes first).
            if (stepScore > here.score + 1e-3) {
                here.score = stepScore;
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
    std::vector<double> &onsets = spectrum.onsets;
    if (m_levelsKnown && m_levels.size() == m_frames.size())
        onsetBins(m_levels, framesPerBin, spectrum.smoothedLevels, spectrum.levelRises, onsets);
    else
        onsets.clear();
    std::vector<Scan> &scans = spectrum.scans;
    scan(heard, onsets, scans);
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
        placement.heardSeconds = heardSeconds();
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
