#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/SdlHandles.h"
#include "platform/render/SurfaceTools.h"

namespace platform {

namespace {

// SVGs without a usable size would come out as tiny icons; this is the smallest side they get.
constexpr int kMinimumSvgSide = 256;
// The largest side of an SVG that declares no size.
constexpr int kUndeclaredSvgSide = 1024;

void FreeSurface(SDL_Surface* surface) {
    SDL_FreeSurface(surface);
}

SDL_Surface* ToRgba32(SDL_Surface* source) {
    if (source == nullptr) {
        return nullptr;
    }
    if (source->format->format == SDL_PIXELFORMAT_RGBA32) {
        return source;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(source);
    return converted;
}

// SDL has no growable in-memory stream, so encoders write through this one into a vector.
Sint64 VectorSize(SDL_RWops* ops) {
    return static_cast<Sint64>(
        static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1)->size());
}

Sint64 VectorSeek(SDL_RWops* ops, Sint64 offset, int whence) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
    auto position = reinterpret_cast<Sint64>(ops->hidden.unknown.data2);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? position
                                          : static_cast<Sint64>(bytes->size());
    Sint64 target = base + offset;
    if (target < 0) {
        return SDL_SetError("seek before start");
    }
    ops->hidden.unknown.data2 = reinterpret_cast<void*>(target);
    return target;
}

size_t VectorRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t VectorWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
    auto position = static_cast<std::size_t>(reinterpret_cast<Sint64>(ops->hidden.unknown.data2));
    std::size_t length = size * count;
    if (bytes->size() < position + length) {
        bytes->resize(position + length);
    }
    if (length > 0) {
        std::memcpy(bytes->data() + position, data, length);
    }
    ops->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<Sint64>(position + length));
    return count;
}

int VectorClose(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

RWopsPtr VectorWriter(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* ops = SDL_AllocRW();
    if (ops == nullptr) {
        return nullptr;
    }
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = VectorSize;
    ops->seek = VectorSeek;
    ops->read = VectorRead;
    ops->write = VectorWrite;
    ops->close = VectorClose;
    ops->hidden.unknown.data1 = &bytes;
    ops->hidden.unknown.data2 = nullptr;
    return RWopsPtr(ops);
}

// A header may claim far more pixels than its bytes hold (a few hundred bytes of JPEG can claim
// 30 000 × 15 000, gigabytes once decoded), so the claimed size is checked before decoding.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = 64ULL * 1024 * 1024;

bool FitsPixelBudget(std::uint32_t width, std::uint32_t height) {
    return width <= kMaxSide && height <= kMaxSide && std::uint64_t{width} * height <= kMaxPixels;
}

std::uint32_t BigEndian16(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 8) | std::uint32_t{bytes[1]};
}

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return (BigEndian16(bytes) << 16) | BigEndian16(bytes + 2);
}

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::optional<double> PositiveLength(double value) {
    return std::isfinite(value) && value > 0 ? std::optional<double>(value) : std::nullopt;
}

// A length as nanosvg reads one at 96 dots an inch: a number, then an optional unit. None
// for what is no positive finite length (percentages among them: nanosvg takes those as 0
// and falls back on the view box).
std::optional<double> SvgLength(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc()) {
        return std::nullopt;
    }
    std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    while (!unit.empty() && IsXmlSpace(unit.back())) {
        unit.remove_suffix(1);
    }
    constexpr double kDpi = 96;
    constexpr double kFontSize = 12;  // nanosvg's default
    const std::pair<std::string_view, double> units[] = {
        {"", 1},          {"px", 1},           {"pt", kDpi / 72},
        {"pc", kDpi / 6}, {"mm", kDpi / 25.4}, {"cm", kDpi / 2.54},
        {"in", kDpi},     {"em", kFontSize},   {"ex", kFontSize * 0.52},
    };
    for (const auto& [name, factor] : units) {
        if (unit == name) {
            return PositiveLength(value * factor);
        }
    }
    return std::nullopt;
}

struct SvgSize {
    double width;
    double height;
};

// The size the first <svg> start tag declares: its width and height, each falling back on
// the view box's, as nanosvg sizes the picture. None when it declares none, in which case
// nanosvg would measure the drawing itself, however far it reaches.
std::optional<SvgSize> DeclaredSvgSize(std::string_view text) {
    std::size_t at = 0;
    while ((at = text.find("<svg", at)) != std::string_view::npos) {
        at += 4;
        if (at < text.size() && (IsXmlSpace(text[at]) || text[at] == '>' || text[at] == '/')) {
            break;
        }
    }
    if (at == std::string_view::npos || at >= text.size()) {
        return std::nullopt;
    }
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> boxWidth;
    std::optional<double> boxHeight;
    // Attributes: name = "value" or 'value', up to the end of the tag.
    while (at < text.size() && text[at] != '>') {
        if (IsXmlSpace(text[at]) || text[at] == '/') {
            ++at;
            continue;
        }
        const std::size_t nameStart = at;
        while (at < text.size() && !IsXmlSpace(text[at]) && text[at] != '=' && text[at] != '>') {
            ++at;
        }
        const std::string_view name = text.substr(nameStart, at - nameStart);
        while (at < text.size() && IsXmlSpace(text[at])) {
            ++at;
        }
        if (at >= text.size() || text[at] != '=') {
            continue;
        }
        ++at;
        while (at < text.size() && IsXmlSpace(text[at])) {
            ++at;
        }
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) {
            continue;
        }
        const char quote = text[at++];
        const std::size_t close = text.find(quote, at);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view value = text.substr(at, close - at);
        at = close + 1;
        if (name == "width") {
            width = SvgLength(value);
        } else if (name == "height") {
            height = SvgLength(value);
        } else if (name == "viewBox") {
            // min-x, min-y, width, height, apart by blanks or commas.
            std::string numbers(value);
            std::replace(numbers.begin(), numbers.end(), ',', ' ');
            std::vector<double> parts;
            std::size_t position = 0;
            while (parts.size() < 4) {
                while (position < numbers.size() && IsXmlSpace(numbers[position])) {
                    ++position;
                }
                double part = 0;
                const char* begin = numbers.data() + position;
                const auto [end, ec] =
                    std::from_chars(begin, numbers.data() + numbers.size(), part);
                if (ec != std::errc()) {
                    break;
                }
                parts.push_back(part);
                position += static_cast<std::size_t>(end - begin);
            }
            if (parts.size() == 4) {
                boxWidth = PositiveLength(parts[2]);
                boxHeight = PositiveLength(parts[3]);
            }
        }
    }
    const std::optional<double> w = width ? width : boxWidth;
    const std::optional<double> h = height ? height : boxHeight;
    if (!w || !h) {
        return std::nullopt;
    }
    return SvgSize{*w, *h};
}

// SDL_image rasterises an SVG at the size it declares when asked for none, so a few bytes
// claiming 100 000 × 100 000 would take 40 GB before any check saw the surface. The declared
// size is read and checked first, and the rasteriser always gets a box to fit the picture
// in: a nested <svg> or an undeclared size that nanosvg measures from the drawing cannot
// make it larger than what was checked.
SDL_Surface* DecodeSvg(const void* data, int size) {
    const std::string_view text(static_cast<const char*>(data), static_cast<std::size_t>(size));
    int boxWidth = kUndeclaredSvgSide;
    int boxHeight = kUndeclaredSvgSide;
    if (const std::optional<SvgSize> declared = DeclaredSvgSize(text)) {
        const double width = std::ceil(declared->width);
        const double height = std::ceil(declared->height);
        if (width > kMaxSide || height > kMaxSide ||
            !FitsPixelBudget(static_cast<std::uint32_t>(width),
                             static_cast<std::uint32_t>(height))) {
            Log::Warning("An SVG picture declares too many pixels; not decoded");
            return nullptr;
        }
        // Small icons are rasterised larger so they stay sharp when drawn large.
        const double raise = std::max(1.0, kMinimumSvgSide / std::max(width, height));
        boxWidth = std::max(1, static_cast<int>(std::lround(width * raise)));
        boxHeight = std::max(1, static_cast<int>(std::lround(height * raise)));
    }
    RWopsPtr ops(SDL_RWFromConstMem(data, size));
    return ImageLibrary::Get().loadSizedSvgRw(ops.get(), boxWidth, boxHeight);
}

// What IMG_isPNG looks at: the first four bytes of the signature.
bool LooksLikePng(const std::uint8_t* bytes, std::size_t size) {
    return size >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

// SDL_image's PNG reader ignores short reads, so libpng given a file cut off inside a chunk
// reads stale bytes again and again (a truncated ancillary chunk repeats its CRC warning
// forever). A PNG goes to the decoder only when every chunk lies inside the bytes and the
// chunks end with IEND, so libpng never reads past the end.
bool IsCompletePng(const std::uint8_t* bytes, std::size_t size) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) {
        return false;
    }
    // Each chunk: a 4-byte big-endian length, a 4-byte type, the data, a 4-byte CRC.
    constexpr std::size_t kChunkFrame = 12;
    std::size_t offset = sizeof kSignature;
    while (size - offset >= kChunkFrame) {
        const std::uint8_t* chunk = bytes + offset;
        const std::uint32_t length = BigEndian32(chunk);
        if (length > size - offset - kChunkFrame) {
            return false;
        }
        offset += kChunkFrame + length;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
            return true;
        }
    }
    return false;
}

// The size in the IHDR chunk, which libpng requires to come first; a complete PNG without it
// does not decode anyway.
bool PngFitsPixelBudget(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::size_t kIhdrEnd = 8 + 8 + 13;
    if (size < kIhdrEnd || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        return true;
    }
    return FitsPixelBudget(BigEndian32(bytes + 16), BigEndian32(bytes + 20));
}

bool LooksLikeJpeg(const std::uint8_t* bytes, std::size_t size) {
    return size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// The frame header's size, found by walking the markers the way libjpeg does: bytes before a
// marker are skipped, FF fill and stuffed FF 00 too, segments by their length. A JPEG whose
// scan or end comes before any frame header has no size, and libjpeg refuses it as well.
bool JpegFitsPixelBudget(const std::uint8_t* bytes, std::size_t size) {
    std::size_t position = 2;
    while (true) {
        std::uint8_t marker = 0;
        while (marker == 0) {
            while (position < size && bytes[position] != 0xFF) {
                ++position;
            }
            while (position < size && bytes[position] == 0xFF) {
                ++position;
            }
            if (position >= size) {
                return false;
            }
            marker = bytes[position++];
        }
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Length (2), precision (1), height (2), width (2).
            if (size - position < 7) {
                return false;
            }
            return FitsPixelBudget(BigEndian16(bytes + position + 5),
                                   BigEndian16(bytes + position + 3));
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return false;
        }
        const bool standalone =
            marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
        if (!standalone) {
            if (size - position < 2) {
                return false;
            }
            // libjpeg skips at least the length field itself, whatever it says.
            position += std::max<std::size_t>(2, BigEndian16(bytes + position));
        }
    }
}

// SDL_image with its codecs loaded, once: loading them lazily inside SDL_image is not safe
// from several threads at once. Null (reported once) when the library is not there.
const ImageLibrary* LoadCodecs() {
    static std::once_flag once;
    const ImageLibrary& image = ImageLibrary::Get();
    std::call_once(once, [&image] {
        if (image.Loaded()) {
            image.init(IMG_INIT_PNG | IMG_INIT_JPG);
        } else {
            Log::Error("Pictures cannot be decoded or written: " + image.Error());
        }
    });
    return image.Loaded() ? &image : nullptr;
}

std::shared_ptr<Texture> Decode(const void* data, std::size_t size) {
    const ImageLibrary* image = LoadCodecs();
    if (image == nullptr || data == nullptr || size == 0 ||
        size > static_cast<std::size_t>(INT32_MAX)) {
        return nullptr;
    }
    RWopsPtr ops(SDL_RWFromConstMem(data, static_cast<int>(size)));
    if (!ops) {
        return nullptr;
    }
    SDL_Surface* decoded = nullptr;
    if (image->isSvg(ops.get()) != 0) {
        decoded = DecodeSvg(data, static_cast<int>(size));
    } else if (const auto* bytes = static_cast<const std::uint8_t*>(data);
               LooksLikePng(bytes, size) && !IsCompletePng(bytes, size)) {
        Log::Warning("A PNG picture is cut short or malformed; not decoded");
        return nullptr;
    } else if ((LooksLikePng(bytes, size) && !PngFitsPixelBudget(bytes, size)) ||
               (LooksLikeJpeg(bytes, size) && !JpegFitsPixelBudget(bytes, size))) {
        Log::Warning("A picture claims no size or too many pixels; not decoded");
        return nullptr;
    } else if (LooksLikePng(bytes, size) || LooksLikeJpeg(bytes, size)) {
        decoded = image->loadRw(ops.get(), 0);
    } else {
        // Pictures are PNG, JPEG or SVG; SDL_image's other loaders (XCF among them) trust
        // whatever size their header claims.
        Log::Warning("A picture is not PNG, JPEG or SVG; not decoded");
        return nullptr;
    }
    if (decoded == nullptr) {
        Log::Warning(std::string("A picture did not decode: ") + IMG_GetError());
        return nullptr;
    }
    // Some loaders (XCF) give an empty surface for a bare header; that is no picture either.
    if (decoded->w <= 0 || decoded->h <= 0) {
        SDL_FreeSurface(decoded);
        Log::Warning("A picture decoded without pixels");
        return nullptr;
    }
    // Whatever the format, a picture over the budget can be neither drawn nor thumbnailed (SDL
    // stretches at most 65 535 pixels a side).
    if (!FitsPixelBudget(static_cast<std::uint32_t>(decoded->w),
                         static_cast<std::uint32_t>(decoded->h))) {
        SDL_FreeSurface(decoded);
        Log::Warning("A picture is larger than the pixel budget; not decoded");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(decoded);
    if (texture->Surface() == nullptr) {
        return nullptr;
    }
    return texture;
}

}  // namespace

Texture::Texture(SDL_Surface* source) : surface(ToRgba32(source), FreeSurface) {
    if (surface) {
        // Pictures are drawn with alpha blending; converted copies start without it.
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    }
}

Texture::~Texture() = default;

std::uint64_t Texture::NextVersion() {
    // Textures are decoded on worker threads as well as the main one.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::vector<std::uint8_t>& bytes) {
    return Decode(bytes.data(), bytes.size());
}

std::shared_ptr<Texture> Texture::FromEncoded(const std::string& bytes) {
    return Decode(bytes.data(), bytes.size());
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return FromEncoded(bytes);
}

std::shared_ptr<Texture> Texture::Blank(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        return nullptr;
    }
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    return std::make_shared<Texture>(s);
}

int Texture::Width() const {
    return surface ? surface->w : 0;
}
int Texture::Height() const {
    return surface ? surface->h : 0;
}

std::shared_ptr<Texture> Texture::Thumbnail(int maxSide) const {
    if (!surface || maxSide <= 0) {
        return nullptr;
    }
    int width = surface->w;
    int height = surface->h;
    if (std::max(width, height) <= maxSide) {
        SDL_Surface* copy = SDL_DuplicateSurface(surface.get());
        return copy != nullptr ? std::make_shared<Texture>(copy) : nullptr;
    }
    double scale = static_cast<double>(maxSide) / std::max(width, height);
    int newWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxSide);
    int newHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxSide);
    SurfacePtr scaled = SurfaceTools::Scale(surface.get(), nullptr, newWidth, newHeight);
    return scaled ? std::make_shared<Texture>(scaled.release()) : nullptr;
}

std::optional<std::vector<std::uint8_t>> Texture::EncodePng() const {
    const ImageLibrary* image = LoadCodecs();
    if (image == nullptr || !surface) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    RWopsPtr writer = VectorWriter(bytes);
    if (!writer || image->savePngRw(surface.get(), writer.get(), 0) != 0) {
        Log::Warning(std::string("PNG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> Texture::EncodeJpeg(int quality) const {
    const ImageLibrary* image = LoadCodecs();
    if (image == nullptr || !surface) {
        return std::nullopt;
    }
    // JPEG has no alpha: composite over white so transparent parts do not turn black.
    SurfacePtr opaque(
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 24, SDL_PIXELFORMAT_RGB24));
    if (!opaque) {
        return std::nullopt;
    }
    SDL_FillRect(opaque.get(), nullptr, SDL_MapRGB(opaque->format, 255, 255, 255));
    SDL_BlitSurface(surface.get(), nullptr, opaque.get(), nullptr);
    std::vector<std::uint8_t> bytes;
    RWopsPtr writer = VectorWriter(bytes);
    if (!writer ||
        image->saveJpgRw(opaque.get(), writer.get(), 0, std::clamp(quality, 1, 100)) != 0) {
        Log::Warning(std::string("JPEG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
