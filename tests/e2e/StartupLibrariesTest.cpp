// The libraries the application maps before main: each costs every start its symbol lookup,
// so the ones the sign-in screen's first frame does not need (the video player, the mixer,
// the HTTP client, the Secret Service, the picture codecs) are loaded when first used.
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

TEST(StartupLibrariesTest, LibrariesOfLaterWorkAreNotLoadedAtStart) {
    const std::string listing = LoadedAtStart(MEDLEARN_BINARY);
    ASSERT_NE(listing.find("libSDL2-2.0.so"), std::string::npos) << listing;
    for (const char* late : {"libSDL2_mixer", "libmpv", "libcurl", "libsecret", "libSDL2_image"}) {
        EXPECT_EQ(listing.find(late), std::string::npos) << late << " is linked in:\n" << listing;
    }
}

}  // namespace
