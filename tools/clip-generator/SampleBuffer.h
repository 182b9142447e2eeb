#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A mono signal being built, one float per sample at `kSampleRate`. A looping buffer wraps
// what is written past its end round to its start, so the last notes of a loop ring on into
// its first bar exactly as they do when the loop repeats, and the seam cannot click.
class SampleBuffer {
public:
    static constexpr int kSampleRate = 44100;

    SampleBuffer(double seconds, bool looping);

    // Adds `value` to the sample at `index` (past the end: wrapped, or dropped when not looping).
    void Add(std::int64_t index, float value);
    // Scales the whole signal so its largest magnitude is `peak`.
    void Normalise(float peak);
    // A looping buffer: turns the loop by at most `seconds` so that it begins where the signal
    // crosses zero, and a player that starts it from silence does not click. The beat moves by
    // well under a millisecond; the seam stays seamless.
    void StartAtZeroCrossing(double seconds);

    std::size_t Size() const { return samples.size(); }
    const std::vector<float>& Samples() const { return samples; }
    static std::int64_t IndexAt(double seconds);

private:
    std::vector<float> samples;
    bool looping;
};
