#pragma once

#include <cstddef>
#include <cstdint>

// Lesson texts and server messages through the rich-text parser and the reference decoder.
int FuzzRichText(const std::uint8_t* data, std::size_t size);
