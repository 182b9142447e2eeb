#pragma once

#include <filesystem>
#include <string>

class SampleBuffer;

// Writes the buffer as a mono 16-bit PCM WAV file, with triangular dither. Returns the
// error, or an empty string once the file is complete.
std::string WriteWav(const std::filesystem::path& file, const SampleBuffer& buffer);
