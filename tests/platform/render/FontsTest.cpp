/*
 * Measures and lays out Russian text with the fonts installed on the machine and checks the
 * resulting runs. Widths differ from font to font, so most expectations are ranges, ratios or
 * comparisons with a measurement taken in the same test. Lay calls the shared Fonts instance with
 * common defaults and returns a layout, whose positioned runs LineTops, Lines and Joined turn back
 * into lines or plain text. Without an installed font the tests are skipped.
 */
#include "platform/render/Fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/TextLayout.h"

namespace platform {
namespace {

const std::string kSentence =
    "Парацетамол снижает температуру и уменьшает боль, но не устраняет причину "
    "воспаления, поэтому при длительной лихорадке нужен осмотр врача.";

// Holds the defaults most tests share. A test that changes a later argument has to spell out those
// before it. Note that spacing comes last here but before the box size in Layout.
TextLayout Lay(const std::string& text, float width,
               TextAlignment alignment = TextAlignment::UpperLeft, bool wrap = true,
               float size = 16, float height = 200, float spacing = 1) {
    return Fonts::Instance().Layout(text, true, size, FontStyle::Normal, alignment, wrap, spacing,
                                    width, height);
}

// The lines of a layout, as the tops of its runs.
std::vector<float> LineTops(const TextLayout& layout) {
    // A run starts a new line when its top is more than 1 unit below the last recorded one, so
    // tops of 0, 0 and 22 give 0 and 22. Runs of mixed sizes on one line can differ by more than
    // that, so this suits text of one size.
    std::vector<float> tops;
    for (const TextRun& run : layout.runs) {
        if (tops.empty() || run.position.y > tops.back() + 1) {
            tops.push_back(run.position.y);
        }
    }
    return tops;
}

// Joins the runs with nothing between them, so line breaks leave no trace, and a sprite run adds
// nothing because its text is empty.
std::string Joined(const TextLayout& layout) {
    std::string text;
    for (const TextRun& run : layout.runs) {
        text += run.text;
    }
    return text;
}

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Fonts::Instance().Available()) {
            // Skipping in SetUp also keeps the test body from running, so the tests can take a
            // usable font for granted.
            GTEST_SKIP() << "no font installed";
        }
    }
};

TEST_F(FontsTest, NotoSansIsFoundForEveryStyle) {
    for (FontStyle style :
         {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldItalic}) {
        EXPECT_FALSE(Fonts::Instance().FontFile(style).empty());
    }
    // Bold needs a file of its own and must not fall back to the normal one.
    EXPECT_NE(Fonts::Instance().FontFile(FontStyle::Normal),
              Fonts::Instance().FontFile(FontStyle::Bold));
}

TEST_F(FontsTest, CyrillicTextMeasuresInCanvasUnits) {
    Vec2 size = Fonts::Instance().Measure("Получить код", 16, FontStyle::Normal);
    // About half an em per letter: 12 letters at 16 units.
    EXPECT_GT(size.x, 60);
    EXPECT_LT(size.x, 130);
    EXPECT_GT(size.y, 16);
    EXPECT_LT(size.y, 26);
    Vec2 doubled = Fonts::Instance().Measure("Получить код", 32, FontStyle::Normal);
    // Twice the size need not give exactly twice the width, so 3 percent of the single width is
    // allowed: 96 units at size 16 may become 189.1 to 194.9 at size 32.
    EXPECT_NEAR(doubled.x, size.x * 2, size.x * 0.03);
    EXPECT_GT(Fonts::Instance().Measure("Получить код", 16, FontStyle::Bold).x, size.x);
}

TEST_F(FontsTest, LongRussianSentenceWrapsWithinTheWidth) {
    TextLayout layout = Lay(kSentence, 200);
    EXPECT_GE(layout.lineCount, 4);
    // Counts the lines from the run positions, independently of the number the layout reports.
    EXPECT_EQ(static_cast<int>(LineTops(layout).size()), layout.lineCount);
    EXPECT_LE(layout.width, 200.5f);
    for (const TextRun& run : layout.runs) {
        EXPECT_GE(run.position.x, 0);
        EXPECT_LE(run.position.x + run.width, 200.5f) << run.text;
    }
    // Words are kept whole and nothing is lost but the spaces at the breaks.
    std::string words = kSentence;
    // Spaces are taken out of both texts, since those at the breaks are dropped from the runs.
    // Equality then means that no letter was lost, repeated or moved.
    std::erase(words, ' ');
    std::string shown = Joined(layout);
    std::erase(shown, ' ');
    EXPECT_EQ(shown, words);
    float lineHeight = Fonts::Instance().Measure("А", 16, FontStyle::Normal).y;
    EXPECT_NEAR(layout.height, lineHeight * layout.lineCount, 0.5f);

    TextLayout single = Lay(kSentence, 200, TextAlignment::UpperLeft, false);
    // With wrapping off the width of 200 no longer limits the text: one line runs to more than
    // three times the box.
    EXPECT_EQ(single.lineCount, 1);
    EXPECT_GT(single.width, 600);
}

TEST_F(FontsTest, LineSpacingAndNewlinesStackLines) {
    TextLayout plain = Lay("Первая\nВторая\n\nЧетвёртая", 300);
    // The empty line between the two newlines counts as a line, hence four and not three.
    EXPECT_EQ(plain.lineCount, 4);
    TextLayout spaced =
        Lay("Первая\nВторая\n\nЧетвёртая", 300, TextAlignment::UpperLeft, true, 16, 200, 1.5f);
    float line = plain.height / 4;
    // Spacing stretches the three steps from line to line but not the last line itself. For a line
    // of 22 units that is 22 * 1.5 * 3 + 22 = 121, where stretching all four would give 132.
    EXPECT_NEAR(spaced.height, line * 1.5f * 3 + line, 0.5f);
}

TEST_F(FontsTest, WordWiderThanTheBoxIsCutBetweenLetters) {
    // The address has no space to break at and is far wider than 120, so it has to be cut inside
    // to stay in the box.
    TextLayout layout = Lay("Адрес: очень.длинный.адрес.электронной.почты@пример.рф", 120);
    EXPECT_GE(layout.lineCount, 3);
    for (const TextRun& run : layout.runs) {
        EXPECT_LE(run.position.x + run.width, 120.5f) << run.text;
    }
}

// The text of each line of a layout.
std::vector<std::string> Lines(const TextLayout& layout) {
    // Like LineTops, but gathers the text. The top of a line's first run stands for the whole
    // line.
    std::vector<std::string> lines;
    float top = -1e9f;
    for (const TextRun& run : layout.runs) {
        if (lines.empty() || run.position.y > top + 1) {
            lines.emplace_back();
            top = run.position.y;
        }
        lines.back() += run.text;
    }
    return lines;
}

TEST_F(FontsTest, AWordTooWideForItsLineIsShrunkOrEllipsizedAsTheLabelAsks) {
    // A grid tile's title: the long word alone is wider than the tile.
    const std::string title = "Жаропонижающие средства";
    float wordWidth = Fonts::Instance().Measure("Жаропонижающие", 16, FontStyle::Normal).x;
    // At 80 percent of the word's width, shrinking needs a font size of about 16 * 0.8 = 12.8. The
    // checks below accept sizes between 12 and 16.
    float box = wordWidth * 0.8f;
    auto lay = [&](WordOverflow overflow) {
        return Fonts::Instance().Layout(title, true, 16, FontStyle::Normal,
                                        TextAlignment::UpperLeft, true, 1, box, 200, overflow);
    };

    TextLayout cut = lay(WordOverflow::Break);
    EXPECT_NE(Lines(cut).front(), "Жаропонижающие") << "the default cuts it between letters";

    TextLayout shrunk = lay(WordOverflow::Shrink);
    EXPECT_EQ(Lines(shrunk), (std::vector<std::string>{"Жаропонижающие", "средства"}));
    EXPECT_LE(shrunk.width, box + 0.5f);
    for (const TextRun& run : shrunk.runs) {
        EXPECT_LT(run.fontSize, 16) << "the whole label shrinks, not one word";
        EXPECT_GT(run.fontSize, 16 * 0.75f) << "by no more than the word needs";
    }
    // Two lines in the smaller font take less height than the cut text, which stays at size 16.
    EXPECT_LT(shrunk.height, cut.height);

    TextLayout ended = lay(WordOverflow::Ellipsis);
    std::vector<std::string> lines = Lines(ended);
    ASSERT_EQ(lines.size(), 2u);
    // The ellipsis is one character but three bytes in UTF-8, so the last three bytes are
    // compared.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\u2026");
    // At least 10 of the word's 14 letters must remain, so the word may not be cut much shorter
    // than the box requires.
    EXPECT_EQ(lines[0].rfind("Жаропонижа", 0), 0u);
    EXPECT_EQ(lines[1], "средства");
    EXPECT_LE(ended.width, box + 0.5f);

    // Words that fit are never touched, whatever the option.
    for (WordOverflow overflow :
         {WordOverflow::Break, WordOverflow::Shrink, WordOverflow::Ellipsis}) {
        // The 4 spare units let the long word fit but not the second word beside it, so there are
        // still two lines, at the full size.
        TextLayout fits =
            Fonts::Instance().Layout(title, true, 16, FontStyle::Normal, TextAlignment::UpperLeft,
                                     true, 1, wordWidth + 4, 200, overflow);
        EXPECT_EQ(Lines(fits), (std::vector<std::string>{"Жаропонижающие", "средства"}));
        EXPECT_EQ(fits.runs.front().fontSize, 16);
    }
}

TEST_F(FontsTest, SizeTagMakesATallerLineAndSharesTheBaseline) {
    TextLayout normal = Lay("Цена 100", 300);
    TextLayout large = Lay("Цена <size=32>100</size>", 300);
    ASSERT_EQ(large.runs.size(), 2u);
    // The line takes its height from its largest run. Size 32 against 16 would about double it,
    // and 1.7 leaves room for rounding.
    EXPECT_GT(large.height, normal.height * 1.7f);
    EXPECT_EQ(large.runs[1].fontSize, 32);
    // The small run sits lower so that both stand on one baseline.
    EXPECT_GT(large.runs[0].position.y, large.runs[1].position.y);
    // The baseline is taken to lie at 0.78 of a run's height. With runs 22 and 44 high, the small
    // one has to start about 17 units lower than the large one.
    EXPECT_NEAR(large.runs[0].position.y + large.runs[0].height * 0.78f,
                large.runs[1].position.y + large.runs[1].height * 0.78f, 1.0f);
}

TEST_F(FontsTest, StyleAndColourTagsSplitRuns) {
    TextLayout layout = Lay("Это <b>важно</b> и <color=#FF4949>срочно</color>", 400);
    // The runs are the text before the bold word, the bold word, the text between the tags and the
    // coloured word. The spaces stay with the plain runs.
    ASSERT_EQ(layout.runs.size(), 4u);
    EXPECT_EQ(layout.runs[1].text, "важно");
    EXPECT_EQ(layout.runs[1].style, FontStyle::Bold);
    EXPECT_TRUE(layout.runs[3].hasColor);
    // Hexadecimal 49 is 73, and a colour without an alpha part is opaque.
    EXPECT_EQ(layout.runs[3].color, (Color{255, 73, 73, 255}));
    // Runs on the line follow one another without gap or overlap, across changes of style too.
    for (std::size_t i = 1; i < layout.runs.size(); ++i) {
        EXPECT_NEAR(layout.runs[i].position.x,
                    layout.runs[i - 1].position.x + layout.runs[i - 1].width, 0.01f);
    }
}

TEST_F(FontsTest, SpriteIsAnInlineSquareOfTheFontSize) {
    TextLayout layout = Lay("Баланс <sprite index=0> 25", 300, TextAlignment::UpperLeft, true, 20);
    auto sprite = std::find_if(layout.runs.begin(), layout.runs.end(),
                               [](const TextRun& run) { return run.spriteIndex == 0; });
    // Must hold before the iterator is dereferenced.
    ASSERT_NE(sprite, layout.runs.end());
    EXPECT_TRUE(sprite->text.empty());
    EXPECT_EQ(sprite->width, 20);
    EXPECT_EQ(sprite->height, 20);
    EXPECT_GT(sprite->position.x, 40);
    // The space after the tag belongs to the following text and is not swallowed by the sprite,
    // which takes exactly 20 units.
    EXPECT_EQ(layout.runs.back().text, " 25");
    EXPECT_NEAR(layout.runs.back().position.x, sprite->position.x + 20, 0.01f);
}

TEST_F(FontsTest, AlignmentPlacesTheBlockInTheBox) {
    const float boxWidth = 300;
    const float boxHeight = 100;
    // The text's own size is measured first and the expected corners follow from it. A block of 50
    // by 22 in this box would start at (125, 39) when centred and at (250, 78) at the lower right.
    float width = Fonts::Instance().Measure("Готово", 16, FontStyle::Normal).x;
    float height = Lay("Готово", boxWidth).height;
    struct Case {
        TextAlignment alignment;
        float x;
        float y;
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, 0},
        {TextAlignment::UpperCenter, (boxWidth - width) / 2, 0},
        {TextAlignment::MiddleCenter, (boxWidth - width) / 2, (boxHeight - height) / 2},
        {TextAlignment::MiddleRight, boxWidth - width, (boxHeight - height) / 2},
        {TextAlignment::LowerLeft, 0, boxHeight - height},
        {TextAlignment::LowerRight, boxWidth - width, boxHeight - height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextLayout layout = Lay("Готово", boxWidth, c.alignment, true, 16, boxHeight);
        ASSERT_EQ(layout.runs.size(), 1u);
        EXPECT_NEAR(layout.runs[0].position.x, c.x, 0.05f);
        EXPECT_NEAR(layout.runs[0].position.y, c.y, 0.05f);
    }
    // Each line is aligned on its own.
    TextLayout centred =
        Lay("Короткая\nгораздо более длинная строка", boxWidth, TextAlignment::UpperCenter);
    ASSERT_EQ(centred.runs.size(), 2u);
    // Two lines of different length share a centre, which would fail if the block were centred as
    // a whole with its lines flush left.
    EXPECT_NEAR(centred.runs[0].position.x + centred.runs[0].width / 2,
                centred.runs[1].position.x + centred.runs[1].width / 2, 0.05f);
}

TEST_F(FontsTest, EmptyTextIsOneEmptyLine) {
    TextLayout layout = Lay("", 200);
    // Nothing is drawn, yet one line's height is reported, so an empty label takes up as much
    // height as a line of text.
    EXPECT_TRUE(layout.runs.empty());
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_EQ(layout.width, 0);
    EXPECT_NEAR(layout.height, Fonts::Instance().Measure("", 16, FontStyle::Normal).y, 0.01f);
}

}  // namespace
}  // namespace platform
