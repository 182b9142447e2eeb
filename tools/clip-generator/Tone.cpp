/*
 * Synthesises notes and noise taps by adding samples into a SampleBuffer, so overlapping sounds
 * mix. AddNote works out one envelope for the note, then runs a sine oscillator for each partial
 * and detuned voice and scales it by that envelope. AddNoiseBurst smooths pseudo-random values and
 * shapes them with the same raised cosine. Neither limits the sum, so levels can pass 1 until the
 * buffer is normalised.
 */
#include "Tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "SampleBuffer.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Eases from 0 at progress 0 through 0.5 halfway to 1 at progress 1, level at both ends so that
// joins have no corner.
double RaisedCosine(double progress) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * progress);
}

// Loudness at `t` seconds into a note that holds for `length` seconds.
double Envelope(const Tone& tone, double t, double length) {
    double level = 1;
    if (t < tone.attack) {
        level = RaisedCosine(t / tone.attack);
    }
    // The release waits for the attack to finish: length 0.005 with attack 0.01 starts falling at
    // 0.01.
    const double releaseAt = std::max(length, tone.attack);
    if (t > releaseAt) {
        level *= 1 - RaisedCosine((t - releaseAt) / tone.release);
    }
    if (tone.decay > 0) {
        level *= std::exp(-t / tone.decay);
    }
    return level;
}

// A small fixed-seed generator, so every build writes the same clips.
std::uint32_t NextNoise(std::uint32_t& state) {
    // The state must not be zero, since shifts and xors would keep it at zero for good.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

double MidiFrequency(int midiNote) {
    // Note 69 gives 440 Hz and 12 steps double it, so note 81 gives 880.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

void AddNote(SampleBuffer& buffer, const Tone& tone, double start, double length, int midiNote,
             double amplitude, double glideCents) {
    const double total = std::max(length, tone.attack) + tone.release;
    const std::int64_t first = SampleBuffer::IndexAt(start);
    const std::int64_t count = SampleBuffer::IndexAt(total);
    std::vector<double> envelope(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        envelope[static_cast<std::size_t>(i)] =
            Envelope(tone, static_cast<double>(i) / SampleBuffer::kSampleRate, length);
    }
    const double base = MidiFrequency(midiNote);
    const int voices = tone.detuneCents != 0 ? 2 : 1;
    for (const Tone::Partial& partial : tone.partials) {
        // Exponential fades as a factor per sample.
        const double fade =
            partial.decay > 0 ? std::exp(-1.0 / (partial.decay * SampleBuffer::kSampleRate)) : 1;
        for (int voice = 0; voice < voices; ++voice) {
            // The pair sits either side of the note: detuneCents 5 gives -5 and +5. Halving the
            // gain keeps their combined peak at that of a single voice.
            const double cents =
                voices == 1 ? 0 : (voice == 0 ? -tone.detuneCents : tone.detuneCents);
            const double gain = amplitude * partial.amplitude / voices;
            const double step = kTwoPi * base * partial.ratio * std::pow(2.0, cents / 1200) /
                                SampleBuffer::kSampleRate;
            // A glide multiplies the step by the same small factor every sample.
            const double bend = std::pow(2.0, glideCents / 1200 / static_cast<double>(count));
            double increment = step;
            double phase = 0;
            double level = gain;
            for (std::int64_t i = 0; i < count; ++i) {
                buffer.Add(first + i,
                           static_cast<float>(level * envelope[static_cast<std::size_t>(i)] *
                                              std::sin(phase)));
                // The phase is accumulated rather than computed from i, because a glide changes
                // the increment: with glideCents 1200 it has doubled after count samples.
                phase += increment;
                if (phase > kTwoPi) {
                    phase -= kTwoPi;
                }
                increment *= bend;
                level *= fade;
            }
        }
    }
}

void AddNoiseBurst(SampleBuffer& buffer, double start, double seconds, double amplitude) {
    // Restarting from a fixed state gives each burst the same noise sequence.
    std::uint32_t state = 0x9E3779B9u;
    const std::int64_t first = SampleBuffer::IndexAt(start);
    const std::int64_t count = SampleBuffer::IndexAt(seconds);
    double smoothed = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double white = NextNoise(state) / 4294967296.0 * 2 - 1;
        // One-pole low-pass: a dull tap rather than a hiss.
        smoothed += 0.25 * (white - smoothed);
        const double t = static_cast<double>(i) / count;
        // The rise takes the first eighth while the fall spans the whole burst: at t 0.125 the
        // rise reaches 1 and the fall is still about 0.96.
        const double level = RaisedCosine(std::min(1.0, t * 8)) * (1 - RaisedCosine(t));
        buffer.Add(first + i, static_cast<float>(amplitude * level * smoothed));
    }
}
