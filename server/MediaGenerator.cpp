/*
 * Builds SVG pictures as text and writes them to disk. Picture chooses a colour pair, draws a
 * rounded card with a gradient and two faint circles, and puts a shape from Glyph on top; Document
 * returns one fixed drawing. The same arguments give the same text each time, as nothing here is
 * random or stored.
 */
#include "MediaGenerator.h"

#include <fstream>

namespace {

struct Palette {
    const char* from;
    const char* to;
};

// Sized by kPaletteCount, which Picture also uses for its index, so change the two together: a
// missing entry would hold null pointers, and building a string from null is undefined.
constexpr Palette kPalettes[MediaGenerator::kPaletteCount] = {
    {"#45B7FA", "#02617D"}, {"#7BCEFF", "#2C7BE5"}, {"#AFEC8D", "#2E9E6A"},
    {"#FFCA06", "#F2711C"}, {"#FF8A8A", "#C2185B"}, {"#B39DFF", "#5B3CC4"},
};

// Returns the shape as SVG elements for the middle of the 256 by 256 card. `background` colours
// details drawn over the white, such as the bar across the tablet, so that they look cut through
// to the card.
std::string Glyph(int glyph, const char* background) {
    std::string bg = background;
    // Numbers past the last shape start over: 9 gives 1, the cross. A remainder of 7 or a negative
    // one, such as -1, reaches the default branch.
    switch (glyph % MediaGenerator::kGlyphCount) {
        case 0:  // capsule
            // Drawn lying flat around the centre (58 + 140 / 2 = 128), then turned by 45 degrees;
            // the path lays a white half over the yellow pill.
            return "<g transform=\"rotate(-45 128 128)\"><rect x=\"58\" y=\"98\" width=\"140\" "
                   "height=\"60\" rx=\"30\" fill=\"#FFE58A\"/><path d=\"M128 98 H88 a30 30 0 0 0 "
                   "0 60 H128 Z\" fill=\"#FFFFFF\"/></g>";
        case 1:  // cross
            return "<rect x=\"103\" y=\"58\" width=\"50\" height=\"140\" rx=\"10\" "
                   "fill=\"#FFFFFF\"/><rect x=\"58\" y=\"103\" width=\"140\" height=\"50\" "
                   "rx=\"10\" fill=\"#FFFFFF\"/>";
        case 2:  // drop
            return "<path d=\"M128 50 C128 50 70 120 70 160 a58 58 0 0 0 116 0 C186 120 128 50 "
                   "128 50 Z\" fill=\"#FFFFFF\"/><circle cx=\"104\" cy=\"160\" r=\"12\" fill=\"" +
                   bg + "\" fill-opacity=\"0.5\"/>";
        case 3:  // heart
            return "<path d=\"M128 204 L66 140 a38 38 0 0 1 62 -54 a38 38 0 0 1 62 54 Z\" "
                   "fill=\"#FFFFFF\"/><path d=\"M76 140 H108 L118 118 L134 160 L144 140 H180\" "
                   "stroke=\"" +
                   bg + "\" stroke-width=\"8\" fill=\"none\" stroke-linejoin=\"round\"/>";
        case 4:  // tablet
            return "<circle cx=\"128\" cy=\"128\" r=\"70\" fill=\"#FFFFFF\"/><rect x=\"68\" "
                   "y=\"121\" width=\"120\" height=\"14\" rx=\"7\" fill=\"" +
                   bg + "\"/>";
        case 5:  // shield
            return "<path d=\"M128 52 L190 76 V128 C190 168 162 192 128 206 C94 192 66 168 66 "
                   "128 V76 Z\" fill=\"#FFFFFF\"/><rect x=\"118\" y=\"92\" width=\"20\" "
                   "height=\"72\" rx=\"4\" fill=\"" +
                   bg + "\"/><rect x=\"92\" y=\"118\" width=\"72\" height=\"20\" rx=\"4\" fill=\"" +
                   bg + "\"/>";
        case 6:  // leaf
            return "<path d=\"M70 186 C70 110 120 66 190 66 C190 140 146 186 70 186 Z\" "
                   "fill=\"#FFFFFF\"/><path d=\"M80 176 L160 96\" stroke=\"" +
                   bg + "\" stroke-width=\"8\" fill=\"none\" stroke-linecap=\"round\"/>";
        default:  // flask
            return "<path d=\"M108 56 H148 V104 L192 186 a14 14 0 0 1 -12 20 H76 a14 14 0 0 1 "
                   "-12 -20 L108 104 Z\" fill=\"#FFFFFF\"/><path d=\"M84 170 H172 L182 188 H74 "
                   "Z\" fill=\"" +
                   bg + "\" fill-opacity=\"0.6\"/>";
    }
}

}  // namespace

std::string MediaGenerator::Picture(int glyph, int palette) {
    // C++ keeps the sign in %, so the count is added and the remainder taken again: -1 gives 5,
    // and 8 gives 2.
    const Palette& colours = kPalettes[((palette % kPaletteCount) + kPaletteCount) % kPaletteCount];
    // Later elements paint over earlier ones, so the glyph comes last. The gradient's id "g" is
    // both defined and used in this text, so rename both together.
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
               "viewBox=\"0 0 256 256\"><defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" "
               "x2=\"1\" y2=\"1\"><stop offset=\"0\" stop-color=\"") +
           colours.from + "\"/><stop offset=\"1\" stop-color=\"" + colours.to +
           "\"/></linearGradient></defs><rect width=\"256\" height=\"256\" rx=\"40\" "
           "fill=\"url(#g)\"/><circle cx=\"212\" cy=\"44\" r=\"44\" fill=\"#FFFFFF\" "
           "fill-opacity=\"0.15\"/><circle cx=\"36\" cy=\"222\" r=\"30\" fill=\"#FFFFFF\" "
           "fill-opacity=\"0.12\"/>" +
           Glyph(glyph, colours.to) + "</svg>\n";
}

std::string MediaGenerator::Document() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"400\" viewBox=\"0 0 "
           "300 400\"><rect width=\"300\" height=\"400\" rx=\"16\" fill=\"#F5F8FF\"/><rect "
           "x=\"30\" y=\"30\" width=\"240\" height=\"340\" rx=\"10\" fill=\"#FFFFFF\" "
           "stroke=\"#02617D\" stroke-width=\"4\"/><circle cx=\"150\" cy=\"100\" r=\"36\" "
           "fill=\"#45B7FA\"/><rect x=\"60\" y=\"160\" width=\"180\" height=\"12\" rx=\"6\" "
           "fill=\"#9FA5B2\"/><rect x=\"60\" y=\"190\" width=\"150\" height=\"12\" rx=\"6\" "
           "fill=\"#9FA5B2\"/><rect x=\"60\" y=\"220\" width=\"170\" height=\"12\" rx=\"6\" "
           "fill=\"#9FA5B2\"/><circle cx=\"210\" cy=\"310\" r=\"30\" fill=\"none\" "
           "stroke=\"#FF4949\" stroke-width=\"6\"/></svg>\n";
}

bool MediaGenerator::Write(const std::filesystem::path& file, const std::string& content) {
    std::error_code error;
    // The result is not checked here: without the folder the file cannot be opened, and the
    // stream's state reports that.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}
