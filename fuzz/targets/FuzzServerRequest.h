#pragma once

#include <cstddef>
#include <cstdint>

// Any bytes as one HTTP request to a seeded medlearn-server, through its whole request path:
// the HTTP parsing, the router's bounds, every route's body and query reading, the handlers.
// "@TOKEN@" in the input becomes a live bearer token, "@ID@" its profile id and "@SHOP@" the
// payment shop's basic credentials, so the signed routes are reached too.
int FuzzServerRequest(const std::uint8_t* data, std::size_t size);
