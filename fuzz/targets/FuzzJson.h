#pragma once

#include <cstddef>
#include <cstdint>

// Any bytes through Json::Parse and every accessor of JsonReader on whatever parses.
int FuzzJson(const std::uint8_t* data, std::size_t size);
