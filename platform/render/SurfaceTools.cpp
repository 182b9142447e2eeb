#include "platform/render/SurfaceTools.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Signed distance from (px, py) to a rounded box with its corner at (inset, inset),
// extending without end to the right and down; negative inside.
float BoxDistance(float px, float py, float inset, float radius) {
    float centre = inset + radius;
    float vx = centre - px;
    float vy = centre - py;
    float outside = std::hypot(std::max(vx, 0.0f), std::max(vy, 0.0f));
    float inside = std::min(std::max(vx, vy), 0.0f);
    return outside + inside - radius;
}

}  // namespace

SurfacePtr SurfaceTools::Scale(SDL_Surface* source, const SDL_Rect* part, int width, int height) {
    if (source == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    SDL_Rect from = part != nullptr ? *part : SDL_Rect{0, 0, source->w, source->h};
    SurfacePtr current;
    SDL_Surface* input = source;
    while (from.w / 2 > width && from.h / 2 > height) {
        SurfacePtr half(SDL_CreateRGBSurfaceWithFormat(
            0, std::max(1, from.w / 2), std::max(1, from.h / 2), 32, SDL_PIXELFORMAT_RGBA32));
        if (!half || SDL_SoftStretchLinear(input, &from, half.get(), nullptr) != 0) {
            break;
        }
        current = std::move(half);
        input = current.get();
        from = SDL_Rect{0, 0, input->w, input->h};
    }
    SurfacePtr result(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!result || SDL_SoftStretchLinear(input, &from, result.get(), nullptr) != 0) {
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(result.get(), SDL_BLENDMODE_BLEND);
    return result;
}

float SurfaceTools::CornerCoverage(float px, float py, float radius, float thickness) {
    float outer = std::clamp(0.5f - BoxDistance(px, py, 0, radius), 0.0f, 1.0f);
    if (thickness <= 0) {
        return outer;
    }
    // The border's inner edge: a box inset by the thickness, its radius shrunk to match.
    float innerRadius = std::max(radius - thickness, 0.0f);
    float inset = std::max(radius, thickness) - innerRadius;
    float inner = std::clamp(0.5f + BoxDistance(px, py, inset, innerRadius), 0.0f, 1.0f);
    return outer * inner;
}

void SurfaceTools::RoundCorners(SDL_Surface* surface, float radius) {
    if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        return;
    }
    // Whole pixels per corner, so mirrored corners never share a pixel.
    radius = std::min(radius, static_cast<float>(std::min(surface->w, surface->h) / 2));
    int box = static_cast<int>(std::ceil(radius));
    if (box <= 0) {
        return;
    }
    SDL_LockSurface(surface);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < box; ++y) {
        for (int x = 0; x < box; ++x) {
            float coverage = CornerCoverage(x + 0.5f, y + 0.5f, radius);
            if (coverage >= 1) {
                continue;
            }
            // The same coverage applies to the mirrored pixel in each corner.
            const int xs[2] = {x, surface->w - 1 - x};
            const int ys[2] = {y, surface->h - 1 - y};
            for (int yy : ys) {
                for (int xx : xs) {
                    std::uint8_t* alpha = pixels + yy * surface->pitch + xx * 4 + 3;
                    *alpha = static_cast<std::uint8_t>(std::lround(*alpha * coverage));
                }
            }
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace platform
