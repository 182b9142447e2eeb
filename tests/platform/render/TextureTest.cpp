#include "platform/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace platform {
namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba PixelAt(const Texture& texture, int x, int y) {
    SDL_Surface* s = texture.Surface();
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Left half red, right half translucent blue: enough to tell orientation and alpha apart.
std::shared_ptr<Texture> TwoColours(int width, int height) {
    auto texture = Texture::Blank(width, height);
    SDL_Surface* s = texture->Surface();
    SDL_Rect left{0, 0, width / 2, height};
    SDL_Rect right{width / 2, 0, width - width / 2, height};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 220, 30, 40, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 20, 40, 230, 128));
    return texture;
}

TEST(TextureTest, PngRoundTripKeepsSizeColoursAndAlpha) {
    auto original = TwoColours(40, 24);
    auto png = original->EncodePng();
    ASSERT_TRUE(png.has_value());
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');  // the PNG signature

    auto decoded = Texture::FromEncoded(*png);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Width(), 40);
    EXPECT_EQ(decoded->Height(), 24);
    Rgba left = PixelAt(*decoded, 3, 3);
    Rgba right = PixelAt(*decoded, 36, 20);
    EXPECT_EQ(std::tie(left.r, left.g, left.b, left.a), std::make_tuple(220, 30, 40, 255));
    EXPECT_EQ(std::tie(right.r, right.g, right.b, right.a), std::make_tuple(20, 40, 230, 128));
}

TEST(TextureTest, JpegRoundTripIsCloseAndOpaque) {
    auto original = TwoColours(64, 32);
    auto jpeg = original->EncodeJpeg(75);
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);

    auto decoded = Texture::FromEncoded(*jpeg);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Width(), 64);
    EXPECT_EQ(decoded->Height(), 32);
    Rgba left = PixelAt(*decoded, 8, 16);
    EXPECT_NEAR(left.r, 220, 12);
    EXPECT_NEAR(left.g, 30, 12);
    EXPECT_NEAR(left.b, 40, 12);
    // The translucent half is composited over white, not over black.
    Rgba right = PixelAt(*decoded, 56, 16);
    EXPECT_EQ(right.a, 255);
    EXPECT_NEAR(right.r, (20 * 128 + 255 * 127) / 255, 14);
    EXPECT_NEAR(right.b, (230 * 128 + 255 * 127) / 255, 14);

    auto small = original->EncodeJpeg(10);
    ASSERT_TRUE(small.has_value());
    EXPECT_LT(small->size(), jpeg->size());
}

TEST(TextureTest, SvgDecodesAtAUsableSize) {
    struct Case {
        const char* name;
        std::string svg;
        int width;
        int height;
    };
    const Case cases[] = {
        // A 24-unit icon would be a blur when drawn at 48 units on a 3x screen.
        {"small icon is raised to 256",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="12" viewBox="0 0 24 12">)"
         R"(<rect x="0" y="0" width="12" height="12" fill="#02617D"/></svg>)",
         256, 128},
        {"large picture keeps its size",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">)"
         R"(<rect x="0" y="0" width="200" height="300" fill="#02617D"/></svg>)",
         400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = Texture::FromEncoded(c.svg);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.width);
        EXPECT_EQ(texture->Height(), c.height);
        Rgba filled = PixelAt(*texture, c.width / 8, c.height / 2);
        EXPECT_EQ(std::tie(filled.r, filled.g, filled.b, filled.a),
                  std::make_tuple(2, 97, 125, 255));
        EXPECT_EQ(PixelAt(*texture, c.width - 2, c.height / 2).a, 0);
    }
}

TEST(TextureTest, UndecodableBytesGiveNoTexture) {
    EXPECT_EQ(Texture::FromEncoded(std::string()), nullptr);
    EXPECT_EQ(Texture::FromEncoded(std::string("<html>not a picture</html>")), nullptr);
    auto png = TwoColours(8, 8)->EncodePng();
    ASSERT_TRUE(png.has_value());
    png->resize(png->size() / 3);  // a download cut short
    EXPECT_EQ(Texture::FromEncoded(*png), nullptr);
    EXPECT_EQ(Texture::FromFile("/nonexistent/picture.png"), nullptr);
}

TEST(TextureTest, ThumbnailKeepsAspectWithinMaxSide) {
    struct Case {
        int width, height, maxSide, expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {1200, 800, 300, 300, 200},                            // landscape
        {800, 1200, 300, 200, 300},                            // portrait
        {3000, 3000, 256, 256, 256}, {4000, 10, 100, 100, 1},  // never collapses to nothing
        {120, 80, 300, 120, 80},                               // smaller already: an unchanged copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " -> " +
                     std::to_string(c.maxSide));
        auto source = TwoColours(c.width, c.height);
        auto thumbnail = source->Thumbnail(c.maxSide);
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(thumbnail->Width(), c.expectedWidth);
        EXPECT_EQ(thumbnail->Height(), c.expectedHeight);
        EXPECT_NE(thumbnail.get(), source.get());
    }
}

TEST(TextureTest, ThumbnailAveragesInsteadOfSkipping) {
    // One-pixel stripes: point sampling would give pure black or white, averaging grey.
    auto stripes = Texture::Blank(1024, 1024);
    SDL_Surface* s = stripes->Surface();
    for (int x = 0; x < 1024; x += 2) {
        SDL_Rect column{x, 0, 1, 1024};
        SDL_FillRect(s, &column, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    }
    auto thumbnail = stripes->Thumbnail(64);
    ASSERT_NE(thumbnail, nullptr);
    Rgba middle = PixelAt(*thumbnail, 32, 32);
    EXPECT_NEAR(middle.r, 128, 20);
}

TEST(TextureTest, VersionsDifferBetweenTexturesAndChangeWithPixels) {
    auto a = Texture::Blank(4, 4);
    auto b = Texture::Blank(4, 4);
    EXPECT_NE(a->Version(), b->Version());
    auto before = a->Version();
    a->MarkChanged();
    EXPECT_NE(a->Version(), before);
}

}  // namespace
}  // namespace platform
