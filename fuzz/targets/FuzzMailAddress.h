#pragma once

#include <cstddef>
#include <cstdint>

// A typed or received mailbox through the mail-address parser.
int FuzzMailAddress(const std::uint8_t* data, std::size_t size);
