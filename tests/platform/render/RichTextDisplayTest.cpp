#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/RichText.h"
#include "platform/render/TextLayouter.h"

namespace platform {
namespace {

std::string WithoutSpaces(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

TEST(RichTextDisplayTest, DecodesTheReferencesHtmlDefines) {
    const std::pair<const char*, const char*> cases[] = {
        {"&hearts; &Alpha;&alpha; &notin; &frac13; &rightarrow;", "♥ Αα ∉ ⅓ →"},
        {"&CounterClockwiseContourIntegral;", "∳"},
        {"&nGt;", "\u226B\u20D2"},
        // Older editors wrote Windows-1252 code points; browsers show their characters.
        {"&#150; &#151; &#133; &#x80;", "– — … €"},
        // Names HTML does not define, a prefix of one, wrong case, or no semicolon stay.
        {"&notit; &Hearts; &hearts &amp &nbsp", "&notit; &Hearts; &hearts &amp &nbsp"},
        {"&lt;b&gt;", "<b>"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(RichText::DecodeCharacterReferences(text), shown) << text;
    }
}

// A term as the lesson parser hands it over: emphasis as <b>, references as written.
TEST(RichTextDisplayTest, ALongTermWrapsInsideItsBoxAndStaysBold) {
    const std::string term =
        "<b>Ацетилсалициловая&nbsp;кислота</b> &mdash; &laquo;аспирин&raquo;, нестероидный "
        "противовоспалительный препарат&#8230;";
    TextLayouter::Settings settings;
    settings.fontSize = 16;
    settings.boxWidth = 150;
    settings.wrap = true;
    TextLayout layout = TextLayouter(settings).Layout(RichText::Parse(term));

    EXPECT_GT(layout.lineCount, 3);
    std::string bold;
    std::string normal;
    for (const TextRun& run : layout.runs) {
        EXPECT_LE(run.position.x + run.width, settings.boxWidth + 0.5f) << run.text;
        (run.style == FontStyle::Bold ? bold : normal) += run.text;
    }
    // The term's one word (joined by a no-break space) is cut between letters, none lost.
    EXPECT_EQ(WithoutSpaces(bold), "Ацетилсалициловая\u00A0кислота");
    EXPECT_EQ(WithoutSpaces(normal), "—«аспирин»,нестероидныйпротивовоспалительныйпрепарат…");
}

}  // namespace
}  // namespace platform
