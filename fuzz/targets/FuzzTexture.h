#pragma once

#include <cstddef>
#include <cstdint>

// Picture bytes from the network (lesson logos, section pictures, uploads) through the decoder.
int FuzzTexture(const std::uint8_t* data, std::size_t size);
