#pragma once

#include <cstddef>
#include <cstdint>

// Lesson and section titles from the backend through both transliteration tables.
int FuzzTransliteration(const std::uint8_t* data, std::size_t size);
