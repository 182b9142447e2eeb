#pragma once

#include <cstddef>
#include <cstdint>

// Query values and path segments through the percent decoders and back through the encoders.
int FuzzUrlEncoding(const std::uint8_t* data, std::size_t size);
