#pragma once

#include <filesystem>
#include <string>

// Draws the catalogue's pictures as small SVG files: a rounded gradient card with a white
// glyph (capsule, cross, drop, heart, tablet, shield, leaf, flask).
class MediaGenerator {
public:
    static constexpr int kGlyphCount = 8;
    static constexpr int kPaletteCount = 6;

    static std::string Picture(int glyph, int palette);
    // A picture of a paper document, standing in for a photographed certificate.
    static std::string Document();

    static bool Write(const std::filesystem::path& file, const std::string& content);
};
