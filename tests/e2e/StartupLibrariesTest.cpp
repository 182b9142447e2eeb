// The libraries the application maps before main: each costs every start its symbol lookup,
// so the ones only a video or a sound needs are loaded when first used, not linked in.
#include <gtest/gtest.h>
#include <stdio.h>

#include <array>
#include <memory>
#include <string>

namespace {

// What the dynamic loader maps to start the binary, one library a line.
std::string LoadedAtStart(const std::string& binary) {
    std::string listing;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("ldd '" + binary + "'").c_str(), "r"),
                                               ::pclose);
    if (!pipe) {
        return listing;
    }
    std::array<char, 4096> chunk{};
    while (size_t read = fread(chunk.data(), 1, chunk.size(), pipe.get())) {
        listing.append(chunk.data(), read);
    }
    return listing;
}

TEST(StartupLibrariesTest, TheMixerAndLibmpvAreNotLoadedAtStart) {
    const std::string listing = LoadedAtStart(MEDLEARN_BINARY);
    ASSERT_NE(listing.find("libSDL2-2.0.so"), std::string::npos) << listing;
    for (const char* late : {"libSDL2_mixer", "libmpv"}) {
        EXPECT_EQ(listing.find(late), std::string::npos) << late << " is linked in:\n" << listing;
    }
}

}  // namespace
