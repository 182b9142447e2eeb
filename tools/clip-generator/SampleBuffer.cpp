/*
 * Sums samples into a fixed-length array, then shapes the whole of it. Callers turn seconds into
 * positions with IndexAt and mix through Add. Normalise and StartAtZeroCrossing work on what has
 * been added so far, so they belong after the last Add.
 */
#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>

// At least one sample exists even for zero seconds, so the modulo in Add never divides by zero.
SampleBuffer::SampleBuffer(double seconds, bool looping)
    : samples(static_cast<std::size_t>(std::max<std::int64_t>(1, IndexAt(seconds))), 0.0f),
      looping(looping) {}

std::int64_t SampleBuffer::IndexAt(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * kSampleRate));
}

void SampleBuffer::Add(std::int64_t index, float value) {
    const auto size = static_cast<std::int64_t>(samples.size());
    if (looping) {
        // The remainder of a negative index is negative, hence the second step: with size 10, -1
        // stays -1, then becomes 9.
        index = ((index % size) + size) % size;
    } else if (index < 0 || index >= size) {
        return;
    }
    samples[static_cast<std::size_t>(index)] += value;
}

void SampleBuffer::Normalise(float peak) {
    float largest = 0;
    for (float s : samples) {
        largest = std::max(largest, std::fabs(s));
    }
    if (largest <= 0) {
        return;
    }
    const float gain = peak / largest;
    for (float& s : samples) {
        s *= gain;
    }
}

void SampleBuffer::StartAtZeroCrossing(double seconds) {
    if (!looping || samples.size() < 2) {
        return;
    }
    const std::size_t reach =
        std::min(samples.size() - 1, static_cast<std::size_t>(IndexAt(seconds)));
    std::size_t best = 0;
    float quietest = std::fabs(samples[0]);
    for (std::size_t i = 1; i <= reach; ++i) {
        // A rising crossing: the sample before is below zero, this one at or above it.
        if (samples[i - 1] < 0 && samples[i] >= 0 && std::fabs(samples[i]) < quietest) {
            quietest = std::fabs(samples[i]);
            best = i;
        }
    }
    // If no crossing is quieter than sample 0, best stays 0 and nothing moves; otherwise the
    // samples before best go to the end.
    std::rotate(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(best),
                samples.end());
}
