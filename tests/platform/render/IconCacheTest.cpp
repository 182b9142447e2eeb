/*
 * Checks that an icon file is drawn once, kept as a picture in a cache folder and read from there
 * by the next load. The tests write an SVG into a temporary directory, load it, and tell by the
 * width of the result whether it came from the SVG or from the stored file. CachedFile takes the
 * SVG's content, not its path, which is how a test finds the stored file.
 */
#include "platform/render/IconCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/Texture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Svg(int size) {
    const std::string side = std::to_string(size);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
           "\"><rect width=\"" + side + "\" height=\"" + side + "\" fill=\"#02617d\"/></svg>";
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class IconCacheTest : public ::testing::Test {
protected:
    // Must stay the first member: svg, folder and, through folder, cache are initialised from it
    // in declaration order.
    TempDir dir{"medlearn-icon-cache"};
    fs::path svg = dir.Path() / "icon.svg";
    fs::path folder = dir.Path() / "cache" / "icons";
    platform::IconCache cache{folder};
};

TEST_F(IconCacheTest, TheFirstStartDrawsAndKeepsThePictureTheNextReadsIt) {
    Write(svg, Svg(300));
    auto first = cache.Load(svg);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 300);
    const fs::path cached = cache.CachedFile(Svg(300));
    ASSERT_TRUE(fs::is_regular_file(cached));
    // The mask drops special bits such as set-uid; owner_all leaves group and others no access.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    // What the cache holds is what a start shows: a picture there of another size proves it.
    auto png = platform::Texture::Blank(8, 8)->EncodePng();
    ASSERT_TRUE(png);
    // Stored under the key of the 300 pixel SVG, so a width of 8 can only come from this file; 300
    // would mean the SVG was drawn again.
    Write(cached, std::string(png->begin(), png->end()));
    auto second = cache.Load(svg);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Width(), 8);

    // Another picture in the file is another key: never the old raster.
    Write(svg, Svg(400));
    auto changed = cache.Load(svg);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->Width(), 400);
    EXPECT_TRUE(fs::is_regular_file(cache.CachedFile(Svg(400))));
}

TEST_F(IconCacheTest, ABrokenCachedFileIsDrawnAndWrittenAgain) {
    Write(svg, Svg(320));
    const fs::path cached = cache.CachedFile(Svg(320));
    // The second one begins like a PNG but has no picture behind it, so a check of the header
    // alone would not notice it.
    for (const std::string& broken : {std::string(), std::string("\x89PNG\r\n\x1a\n garbage")}) {
        // On the first pass nothing has been loaded yet, so the folder is not there to write into.
        fs::create_directories(folder);
        Write(cached, broken);
        auto picture = cache.Load(svg);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width(), 320);
        auto rewritten = platform::Texture::FromFile(cached.string());
        ASSERT_TRUE(rewritten) << "the cached file decodes again";
        EXPECT_EQ(rewritten->Width(), 320);
    }
}

TEST_F(IconCacheTest, WithoutAFolderOrAReadableFileNothingIsWritten) {
    Write(svg, Svg(320));
    auto uncached = platform::IconCache({}).Load(svg);
    ASSERT_TRUE(uncached);
    EXPECT_EQ(uncached->Width(), 320);
    EXPECT_FALSE(cache.Load(dir.Path() / "missing.svg"));
    Write(svg, "not a picture");
    EXPECT_FALSE(cache.Load(svg));
    // Covers the fixture's cache for the whole test: neither failed load may create even the empty
    // folder.
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
