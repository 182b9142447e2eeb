/*
 * Builds a whole WAV file in memory, header first and samples after, then puts it on disk. The Put
 * helpers append fields in call order, so the order of calls is the file layout. The bytes go to a
 * neighbouring .partial file, which takes the final name only in the last step.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "SampleBuffer.h"

namespace {

void PutU32(std::vector<char>& out, std::uint32_t value) {
    // Lowest byte first: 44100, or 0xAC44, becomes 44 AC 00 00.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void PutU16(std::vector<char>& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::string WriteWav(const std::filesystem::path& file, const SampleBuffer& buffer) {
    const auto dataBytes = static_cast<std::uint32_t>(buffer.Size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, SampleBuffer::kSampleRate);
    PutU32(out, SampleBuffer::kSampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);

    std::uint32_t state = 0x2545F491u;
    auto uniform = [&state] {
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, giving a value from 0 up to but not including 1.
        return (state >> 8) / 16777216.0;
    };
    for (float sample : buffer.Samples()) {
        const double dither = uniform() - uniform();
        // Clamped before the cast, since a sample of 1.0 plus dither can pass 32767, the most that
        // 16 signed bits hold.
        const double scaled = std::clamp(sample * 32767.0 + dither, -32768.0, 32767.0);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(scaled))));
    }

    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // The stream closes at the end of this scope, before the rename.
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        stream.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!stream) {
            return "could not write " + partial.string();
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        return "could not move " + partial.string() + " into place: " + error.message();
    }
    return "";
}
