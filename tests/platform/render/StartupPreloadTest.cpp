/*
 * Checks that a preload hands over the icon, the fonts and the decoded pictures through Wait(),
 * and that the font lookup honours a remembered list of paths. The fixture finds the installed
 * fonts first; RememberCopies() then writes a list that points at copies in a temporary folder, so
 * a recalled path can be told from a looked-up one. A test must call RememberCopies() before it
 * reads `copies` or passes `memory` on.
 */
#include "platform/render/StartupPreload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/IconCache.h"
#include "platform/render/Texture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FontFiles;
using platform::FontStyle;
using platform::StartupPreload;

std::string Svg(int width, int height) {
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\"><rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#02617d\"/></svg>";
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class StartupPreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path gives the lookup no list to recall, so `system` holds what a fresh search
        // finds.
        system = FontFiles::Find({});
        if (system.family != "Noto Sans") {
            GTEST_SKIP() << "Noto Sans is not installed";
        }
    }

    // A remembered list naming copies of the installed files: only a real recall finds them.
    void RememberCopies() {
        // An output stream does not create folders, so the list could not be written without this.
        fs::create_directories(memory.parent_path());
        std::ofstream out(memory);
        out << "Noto Sans\n";
        for (std::size_t i = 0; i < copies.size(); ++i) {
            copies[i] = (dir.Path() / ("font" + std::to_string(i) + ".ttf")).string();
            fs::copy_file(system.files[i], copies[i], fs::copy_options::overwrite_existing);
            out << copies[i] << '\n';
        }
    }

    // Members are initialised in the order declared: `memory` is built from `dir`, so it has to
    // come after it.
    TempDir dir{"medlearn-startup-preload"};
    fs::path memory = dir.Path() / "cache" / "fonts";
    FontFiles system;
    // Indexed by the FontStyle value, in the same order as `system.files`.
    std::array<std::string, 4> copies;
};

TEST_F(StartupPreloadTest, HandsOverTheIconTheFontsAndThePicturesThatDecode) {
    RememberCopies();
    Write(dir.Path() / "icon.svg", Svg(64, 64));
    Write(dir.Path() / "logo.svg", Svg(40, 20));
    Write(dir.Path() / "broken.png", "not a picture");
    StartupPreload::Inputs inputs;
    inputs.iconFile = dir.Path() / "icon.svg";
    inputs.iconCacheFolder = dir.Path() / "icons";
    inputs.fontMemoryFile = memory;
    inputs.pictures = {{"Images/logo", dir.Path() / "logo.svg"},
                       {"Images/broken", dir.Path() / "broken.png"},
                       {"Images/missing", dir.Path() / "missing.svg"}};
    StartupPreload preload(inputs);

    StartupPreload::Result& ready = preload.Wait();
    ASSERT_TRUE(ready.icon);
    EXPECT_GT(ready.icon->Width(), 0);
    // The cached file is looked up by the SVG text, so the Svg(64, 64) here has to match what was
    // written to icon.svg.
    EXPECT_TRUE(
        fs::is_regular_file(platform::IconCache(inputs.iconCacheFolder).CachedFile(Svg(64, 64))))
        << "the thread keeps the rasterised icon for the next start, as the main thread did";

    EXPECT_EQ(ready.fonts.family, "Noto Sans");
    EXPECT_EQ(ready.fonts.files, copies);
    // The styles the first screen draws are read whole; the others wait until asked for.
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
        const std::string& file = copies[static_cast<std::size_t>(style)];
        ASSERT_TRUE(ready.fonts.bytes.contains(file));
        EXPECT_EQ(ready.fonts.bytes.at(file).size(), fs::file_size(file));
    }
    EXPECT_FALSE(ready.fonts.bytes.contains(copies[static_cast<std::size_t>(FontStyle::Italic)]));

    ASSERT_EQ(ready.pictures.size(), 1u) << "a picture that does not decode or is missing is "
                                            "left for the screen to report";
    EXPECT_EQ(ready.pictures[0].first, "Images/logo");
    // Compared as a ratio, since a decoded SVG need not have its declared size: the 40 by 20
    // source stays 2 to 1 at whatever scale it is rasterised.
    EXPECT_EQ(ready.pictures[0].second->Width(), ready.pictures[0].second->Height() * 2);
    EXPECT_EQ(&preload.Wait(), &ready) << "joined once; a second wait gives the same result";
}

// A remembered list is trusted only while it names files that are there; otherwise the
// lookup runs again and the list is written anew for the next start.
TEST_F(StartupPreloadTest, FontFilesFollowTheMemoryOnlyWhileItsFilesExist) {
    RememberCopies();
    EXPECT_EQ(FontFiles::Find(memory).files, copies);

    // One missing file out of four is enough to drop the whole list: the result below is the four
    // system paths, not three copies and one replacement.
    fs::remove(copies[static_cast<std::size_t>(FontStyle::BoldItalic)]);
    FontFiles found = FontFiles::Find(memory);
    EXPECT_EQ(found.family, "Noto Sans");
    EXPECT_EQ(found.files, system.files);
    // The list holds the family on its first line, then one path per line in style order, each
    // ended by a newline.
    std::string expected = "Noto Sans\n";
    for (const std::string& file : system.files) {
        expected += file + "\n";
    }
    EXPECT_EQ(ReadText(memory), expected);

    StartupPreload::Inputs nothing;  // headless and no memory: fonts found, nothing else
    StartupPreload preload(nothing);
    EXPECT_FALSE(preload.Wait().icon);
    EXPECT_EQ(preload.Wait().fonts.files, system.files);
    EXPECT_TRUE(preload.Wait().pictures.empty());
}

}  // namespace
