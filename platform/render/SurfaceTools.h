#pragma once

#include "platform/render/SdlHandles.h"

namespace platform {

// Pixel work on RGBA32 surfaces shared by textures and the renderer.
class SurfaceTools {
public:
    // `source` (or its `part`) resized to width × height, bilinear; large reductions go
    // through halvings so every source pixel counts. Null on failure.
    static SurfacePtr Scale(SDL_Surface* source, const SDL_Rect* part, int width, int height);

    // Coverage (0..1) of the pixel whose centre is (px, py) by the corner of a rounded
    // rectangle whose outer corner is at (0, 0): the filled shape of radius `radius`, or,
    // when thickness > 0, only a border that thick.
    static float CornerCoverage(float px, float py, float radius, float thickness = 0);

    // Multiplies the alpha of an RGBA32 surface by a rounded-rectangle mask of that radius.
    static void RoundCorners(SDL_Surface* surface, float radius);
};

}  // namespace platform
