#pragma once

#include <filesystem>
#include <memory>

namespace platform {

class Texture;

// The window's picture, rasterised once per version of its file: the result is kept as a
// PNG in a cache folder under a hash of the file's bytes, so a start decodes a small PNG
// instead of drawing a vector picture. A cached file that does not decode is drawn and
// written again; without a folder every start draws the picture itself.
class IconCache {
public:
    // `folder` is created (0700) when the first picture is written; empty: nothing cached.
    explicit IconCache(std::filesystem::path folder);

    // The picture of `imageFile`; null when it cannot be read or decoded.
    std::shared_ptr<Texture> Load(const std::filesystem::path& imageFile) const;

    // Where the picture of a file with these bytes is kept.
    std::filesystem::path CachedFile(const std::string& bytes) const;

private:
    void Store(const std::filesystem::path& file, const Texture& picture) const;

    std::filesystem::path folder;
};

}  // namespace platform
