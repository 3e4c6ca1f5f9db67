#include "platform/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

/** Stop-band attenuation of the filter, dB. */
constexpr double attenuation = 60;
/** Where the pass band ends, as a share of the lower rate's Nyquist frequency (the stop band starts there). */
constexpr double passBand = 0.8;
/** More phases than this are rounded to the nearest of this many: under a 2000th of a sample off. */
constexpr qint64 mostPhases = 1024;

/** The modified Bessel function of the first kind, order 0 (its series). */
double besselI0(double x)
{
    double sum = 1;
    double term = 1;
    for (int k = 1; k < 50 && term > sum * 1e-12; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

qint16 toSample(float value)
{
    return qint16(std::clamp(std::lround(value), -32768L, 32767L));
}

} // namespace

Resampler::Resampler(int fromRate, int toRate)
{
    if (fromRate < 1 || toRate < 1 || fromRate == toRate)
        return; // samples pass unchanged
    const qint64 divisor = std::gcd(qint64(fromRate), qint64(toRate));
    m_up = toRate / divisor;
    m_down = fromRate / divisor;
    m_phases = int(std::min(m_up, mostPhases));

    // A Kaiser window for the attenuation over the transition band (Kaiser's formulas), in
    // cycles per input sample.
    const double nyquist = 0.5 * std::min(fromRate, toRate) / fromRate;
    const double transition = (1 - passBand) * nyquist;
    const double cutoff = nyquist - transition / 2;
    const double beta = 0.1102 * (attenuation - 8.7);
    const double taps = (attenuation - 8) / (2.285 * 2 * M_PI * transition);
    m_half = std::max(2, int(std::ceil(taps / 2)));

    const int length = 2 * m_half;
    m_table.resize(std::size_t(m_phases + 1) * length);
    for (int phase = 0; phase <= m_phases; ++phase) {
        float *row = m_table.data() + std::size_t(phase) * length;
        const double fraction = double(phase) / m_phases;
        double sum = 0;
        for (int tap = 0; tap < length; ++tap) {
            // The tap's input sample, relative to the output sample's time.
            const double u = tap - m_half + 1 - fraction;
            const double x = 2 * cutoff * u;
            const double sinc = x == 0 ? 1 : std::sin(M_PI * x) / (M_PI * x);
            const double edge = u / m_half;
            const double window = std::abs(edge) >= 1 ? 0 : besselI0(beta * std::sqrt(1 - edge * edge)) / besselI0(beta);
            row[tap] = float(2 * cutoff * sinc * window);
            sum += row[tap];
        }
        // Each phase passes a constant unchanged, so that no phase is louder than another.
        for (int tap = 0; tap < length; ++tap)
            row[tap] = float(row[tap] / sum);
    }
    // The stream starts after silence.
    m_held.assign(std::size_t(length - 1), 0.0f);
    m_heldFrom = -(length - 1);
}

QList<qint16> Resampler::process(const float *input, qsizetype count)
{
    QList<qint16> out;
    if (count <= 0)
        return out;
    if (m_up == m_down) {
        out.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            out.append(toSample(input[i]));
        return out;
    }

    m_held.insert(m_held.end(), input, input + count);
    const qint64 heldEnd = m_heldFrom + qint64(m_held.size());
    const int length = 2 * m_half;
    out.reserve(qsizetype((count * m_up) / m_down + 2));
    while (m_nextInput < heldEnd) {
        const qint64 phase = m_phases == m_up ? m_nextPhase : (m_nextPhase * m_phases + m_up / 2) / m_up;
        const float *row = m_table.data() + std::size_t(phase) * length;
        const float *samples = m_held.data() + (m_nextInput - length + 1 - m_heldFrom);
        // Four sums side by side, always in the same order: the same output however the input came.
        float sums[4] = {0, 0, 0, 0};
        int tap = 0;
        for (; tap + 4 <= length; tap += 4)
            for (int k = 0; k < 4; ++k)
                sums[k] += row[tap + k] * samples[tap + k];
        for (; tap < length; ++tap)
            sums[0] += row[tap] * samples[tap];
        out.append(toSample((sums[0] + sums[1]) + (sums[2] + sums[3])));

        m_nextPhase += m_down;
        m_nextInput += m_nextPhase / m_up;
        m_nextPhase %= m_up;
    }
    dropUsedInput();
    return out;
}

qint64 Resampler::skip(qint64 outputs)
{
    if (outputs <= 0)
        return 0;
    if (m_up == m_down)
        return outputs;
    m_nextPhase += outputs % m_up * m_down;
    m_nextInput += outputs / m_up * m_down + m_nextPhase / m_up;
    m_nextPhase %= m_up;

    const qint64 firstNeeded = m_nextInput - 2 * m_half + 1;
    const qint64 heldEnd = m_heldFrom + qint64(m_held.size());
    if (firstNeeded <= heldEnd) {
        dropUsedInput();
        return 0;
    }
    m_held.clear();
    m_heldFrom = firstNeeded;
    return firstNeeded - heldEnd;
}

void Resampler::dropUsedInput()
{
    const qint64 firstNeeded = m_nextInput - 2 * m_half + 1;
    const qint64 used = std::clamp<qint64>(firstNeeded - m_heldFrom, 0, qint64(m_held.size()));
    m_held.erase(m_held.begin(), m_held.begin() + used);
    m_heldFrom += used;
}
