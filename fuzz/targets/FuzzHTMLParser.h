#pragma once

#include <cstddef>
#include <cstdint>

// Lesson bodies through the lesson parser and the HTML tree under it, with the bounds the
// lesson screen uses.
int FuzzHTMLParser(const std::uint8_t* data, std::size_t size);
