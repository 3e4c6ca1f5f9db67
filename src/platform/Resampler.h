#pragma once

#include <QList>
#include <QtGlobal>
#include <vector>

/**
 * Changes the rate of a stream of mono samples: the microphone's and a recording's sound become
 * 16-bit samples at the rate the listening takes, both the same way.
 *
 * Each output sample is a windowed-sinc (Kaiser) low-pass of the input around its time, from a
 * table of the filter at every phase that the two rates give (polyphase): flat to 0.8 of the lower
 * rate's Nyquist frequency, at least 60 dB down from that Nyquist frequency on. Lowering the rate,
 * it keeps what the new rate cannot carry from folding back into what it can; raising it, it
 * interpolates without the mirror images of the input. Equal rates pass samples through unchanged.
 *
 * The input may come in pieces that end anywhere: the output is the same. An output sample comes
 * out as soon as the input has reached its time, so that the output always lasts as long as the
 * input (ceil(inputs × to ÷ from) samples); it lags the input by half the filter's length (about
 * a millisecond at 48 kHz, two at 8 kHz).
 */
class Resampler
{
public:
    /** From `fromRate` to `toRate` samples per second (both above 0). */
    Resampler(int fromRate, int toRate);

    /**
     * The output samples that the next `count` input samples complete. Input values are in 16-bit
     * steps (32767 is full scale); the output is rounded and held within the 16-bit range.
     */
    QList<qint16> process(const float *input, qsizetype count);
    QList<qint16> process(const std::vector<float> &input) { return process(input.data(), qsizetype(input.size())); }

    /**
     * Passes over the next `outputs` output samples: returns how many of the next input samples
     * need not be given at all. The output after them is the same as if everything had been given.
     */
    qint64 skip(qint64 outputs);

    /** Input samples on each side of an output sample's time that it is made from (0 for equal rates). */
    int halfLength() const { return m_half; }

private:
    /** Drops the input that no later output sample needs. */
    void dropUsedInput();

    /** The rates over their greatest common divisor: `m_up` outputs for every `m_down` inputs. */
    qint64 m_up = 1;
    qint64 m_down = 1;
    int m_half = 0;
    /** Phases of the filter table: `m_up`, or fewer (the nearest is used) when the rates have many. */
    int m_phases = 1;
    /** `m_phases + 1` rows of 2 × `m_half` coefficients; a row for each fraction of an input sample. */
    std::vector<float> m_table;

    /** Input samples held, from the one numbered `m_heldFrom` on (zeros before the stream's start). */
    std::vector<float> m_held;
    qint64 m_heldFrom = 0;
    /**
     * The next output sample lies `m_nextPhase` ÷ `m_up` after input sample `m_nextInput` (less
     * the lag): it comes out once that input sample has been given.
     */
    qint64 m_nextInput = 0;
    qint64 m_nextPhase = 0;
};
