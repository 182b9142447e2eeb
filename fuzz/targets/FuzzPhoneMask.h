#pragma once

#include <cstddef>
#include <cstdint>

// Whatever reaches a phone field (typed, pasted, restored) through every country's mask.
int FuzzPhoneMask(const std::uint8_t* data, std::size_t size);
