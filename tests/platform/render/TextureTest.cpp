#include "platform/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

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

// Notes the largest block SDL is asked for and refuses any above `limit`, so a picture that
// would be rasterised at a huge size shows up without the memory being taken.
class SdlAllocationWatch {
public:
    explicit SdlAllocationWatch(std::size_t limit) {
        SDL_GetMemoryFunctions(&oldMalloc, &oldCalloc, &oldRealloc, &oldFree);
        refuseAbove = limit;
        largest = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, oldFree);
    }
    SdlAllocationWatch(const SdlAllocationWatch&) = delete;
    SdlAllocationWatch& operator=(const SdlAllocationWatch&) = delete;
    ~SdlAllocationWatch() { SDL_SetMemoryFunctions(oldMalloc, oldCalloc, oldRealloc, oldFree); }

    static std::size_t Largest() { return largest; }

private:
    static bool Allowed(std::size_t size) {
        largest = std::max(largest, size);
        return size <= refuseAbove;
    }
    static void* Malloc(size_t size) { return Allowed(size) ? oldMalloc(size) : nullptr; }
    static void* Calloc(size_t count, size_t size) {
        return Allowed(count * size) ? oldCalloc(count, size) : nullptr;
    }
    static void* Realloc(void* block, size_t size) {
        return Allowed(size) ? oldRealloc(block, size) : nullptr;
    }

    static inline SDL_malloc_func oldMalloc = nullptr;
    static inline SDL_calloc_func oldCalloc = nullptr;
    static inline SDL_realloc_func oldRealloc = nullptr;
    static inline SDL_free_func oldFree = nullptr;
    static inline std::size_t refuseAbove = 0;
    static inline std::size_t largest = 0;
};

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

// A few bytes of SVG can claim any size; it is checked before anything is rasterised, and a size
// the root does not declare cannot make the picture larger than what was checked.
TEST(TextureTest, AnSvgClaimingAHugeSizeIsNeverRasterisedAtIt) {
    struct Case {
        const char* name;
        std::string svg;
        int largestSide;  // 0: refused
    };
    const std::string rect = R"(<rect width="20000" height="20000" fill="red"/>)";
    const Case cases[] = {
        {"width and height", R"(<svg width="20000" height="20000">)" + rect + "</svg>", 0},
        {"in inches", R"(<svg width='300in' height="300in">)" + rect + "</svg>", 0},
        {"view box only", R"(<svg viewBox="0,0 20000 2e4">)" + rect + "</svg>", 0},
        {"no size, a drawing that reaches far", "<svg>" + rect + "</svg>", 1024},
        {"a nested svg claims more than the root",
         R"(<svg width="10" height="10"><svg width="20000" height="20000">)" + rect +
             "</svg></svg>",
         256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Texture> texture;
        {
            SdlAllocationWatch watch(64u * 1024 * 1024);
            texture = Texture::FromEncoded(c.svg);
            EXPECT_LE(SdlAllocationWatch::Largest(), 64u * 1024 * 1024);
        }
        if (c.largestSide == 0) {
            EXPECT_EQ(texture, nullptr);
        } else {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(std::max(texture->Width(), texture->Height()), c.largestSide);
        }
    }
}

TEST(TextureTest, UndecodableBytesGiveNoTexture) {
    EXPECT_EQ(Texture::FromEncoded(std::string()), nullptr);
    EXPECT_EQ(Texture::FromEncoded(std::string("<html>not a picture</html>")), nullptr);
    // A bare XCF header, which SDL_image reads as a picture of 0 × 0 pixels.
    EXPECT_EQ(Texture::FromEncoded(std::string("gimp xcf \x89\xC0N=\xFF")), nullptr);
    auto png = TwoColours(8, 8)->EncodePng();
    ASSERT_TRUE(png.has_value());
    png->resize(png->size() / 3);  // a download cut short
    EXPECT_EQ(Texture::FromEncoded(*png), nullptr);
    EXPECT_EQ(Texture::FromFile("/nonexistent/picture.png"), nullptr);
}

TEST(TextureTest, PicturesOtherThanPngJpegOrSvgAreNotDecoded) {
    // A perfectly good BMP: SDL_image could read it, but its other loaders trust whatever
    // size a header claims, so only the three formats pictures come in are decoded.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    std::vector<std::uint8_t> bmp(4096);
    SDL_RWops* out = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
    ASSERT_EQ(SDL_SaveBMP_RW(surface, out, 0), 0);
    bmp.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    EXPECT_EQ(platform::Texture::FromEncoded(bmp), nullptr);
}

TEST(TextureTest, APngCutShortAnywhereGivesNoTextureAndNeverHangs) {
    // A 3 × 2 translucent red PNG with a pHYs chunk before its pixels. Cut inside pHYs (at 43
    // bytes) it once kept libpng warning about the chunk's CRC forever.
    const std::vector<std::uint8_t> png = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x9D, 0x74, 0x66, 0x1A, 0x00, 0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x4F, 0x25, 0xC4, 0xD6, 0x00, 0x00,
        0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x50, 0x0F,
        0xC3, 0x0C, 0xC8, 0x1C, 0x00, 0x78, 0xFE, 0x08, 0xF5, 0x4D, 0xB4, 0x6E, 0x5B, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    const auto whole = Texture::FromEncoded(png);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Width(), 3);
    EXPECT_EQ(whole->Height(), 2);
    const Rgba pixel = PixelAt(*whole, 2, 1);
    EXPECT_EQ(std::tie(pixel.r, pixel.g, pixel.b, pixel.a), std::make_tuple(255, 0, 0, 127));
    for (std::size_t size = 1; size < png.size(); ++size) {
        const std::vector<std::uint8_t> cut(png.begin(), png.begin() + size);
        EXPECT_EQ(Texture::FromEncoded(cut), nullptr) << "cut at " << size << " bytes";
    }
}

TEST(TextureTest, AJpegClaimingTooManyPixelsIsRefusedBeforeDecoding) {
    auto jpeg = TwoColours(16, 8)->EncodeJpeg(75);
    ASSERT_TRUE(jpeg.has_value());
    ASSERT_NE(Texture::FromEncoded(*jpeg), nullptr);
    // The baseline frame header: FF C0, length, precision, height, width.
    std::size_t frame = 0;
    while (frame + 9 < jpeg->size() && !((*jpeg)[frame] == 0xFF && (*jpeg)[frame + 1] == 0xC0)) {
        ++frame;
    }
    ASSERT_LT(frame + 9, jpeg->size());
    // 15 475 × 30 311 from a few hundred bytes: 1.9 GB of pixels had it been decoded.
    (*jpeg)[frame + 5] = 0x3C;
    (*jpeg)[frame + 6] = 0x73;
    (*jpeg)[frame + 7] = 0x76;
    (*jpeg)[frame + 8] = 0x67;
    EXPECT_EQ(Texture::FromEncoded(*jpeg), nullptr);
    // At the edge of the budget the header is believed (and the scan decodes what it can).
    (*jpeg)[frame + 5] = 0x00;
    (*jpeg)[frame + 6] = 0x10;
    (*jpeg)[frame + 7] = 0x40;
    (*jpeg)[frame + 8] = 0x00;
    const auto wide = Texture::FromEncoded(*jpeg);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Width(), 16384);
    EXPECT_EQ(wide->Height(), 16);
}

TEST(TextureTest, AnSvgTallerThanAnyTextureGivesNoTexture) {
    // 20 × 525 200 made a texture that could be neither drawn nor thumbnailed.
    const std::string tall = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 525200">)"
                             R"(<rect width="20" height="525200" fill="red"/></svg>)";
    EXPECT_EQ(Texture::FromEncoded(tall), nullptr);
    const std::string narrow = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 16000">)"
                               R"(<rect width="20" height="16000" fill="red"/></svg>)";
    const auto texture = Texture::FromEncoded(narrow);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Height(), 16000);
    const auto thumbnail = texture->Thumbnail(64);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Height(), 64);
    EXPECT_EQ(thumbnail->Width(), 1);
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
