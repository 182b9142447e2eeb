/*
 * Reads single pixels of a surface and compares colours within a tolerance, for the pixel checks
 * of the render tests.
 */
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "platform/core/Math.h"
#include "platform/render/SdlHandles.h"

namespace platform::testing {

// Needs four bytes per pixel in the order R, G, B, A and a point inside the surface.
inline Color PixelAt(SDL_Surface* surface, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Compares channel by channel; alpha does not count.
inline bool Near(Color a, Color b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace platform::testing
