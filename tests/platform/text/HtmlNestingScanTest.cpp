/*
 * Compares what HtmlNestingScan::Measure predicts from the text with the tree gumbo really builds.
 * Measure returns a cut: the limit that was hit and the length of the prefix to keep. GumboDepth
 * parses that prefix with the limits lifted, and TreeDepth measures the result. One test wants
 * flat markup to come through whole, one wants deep markup cut for the expected reason, and the
 * last puts random tag sequences through the same depth comparison.
 */
#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/HtmlDocument.h"
#include "platform/text/HtmlNestingScan.h"
#include "platform/text/HtmlNode.h"

namespace platform {
namespace {

std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += unit;
    }
    return text;
}

// Elements under the root at the deepest point of what gumbo built. An element without content
// (<img>, <title>) sits one below the deepest open element, so it may reach the bound plus one.
int TreeDepth(const HtmlNode& node) {
    // The node passed in is not counted and text or comments add no level, so a root holding
    // <p>a<b>c</b></p> gives 2.
    int deepest = 0;
    for (const HtmlNode& child : node.Children()) {
        if (child.IsElement()) {
            deepest = std::max(deepest, 1 + TreeDepth(child));
        }
    }
    return deepest;
}

// Parses without bounds: what gumbo makes of text the scan let through.
int GumboDepth(const std::string& html) {
    HtmlLimits unbounded;
    // The limit in bytes is the text's own size, so nothing is cut for length, and the other three
    // are far above any count reached here. With the default limits Parse could cut the text
    // itself, and the depth measured would no longer show what the scan had let through.
    unbounded.maxBytes = html.size();
    unbounded.maxDepth = 1 << 30;
    unbounded.maxAttributes = 1 << 30;
    unbounded.maxReopened = 1 << 30;
    return TreeDepth(HtmlDocument::Parse(html, unbounded).Root());
}

// Markup that is flat for the parser, however sloppy, must not lose its tail to the bounds.
TEST(HtmlNestingScanTest, LongFlatMarkupIsNotCut) {
    // Many of these tags are never closed in the text, yet the tree stays shallow because the next
    // start tag implies the missing end. 500 open <p> tags become 500 siblings at depth 1, where a
    // plain count of unclosed tags would reach 500.
    const std::vector<std::string> texts = {
        Repeat("<p>абзац без конца", 500),
        "<ol>" + Repeat("<li>пункт без конца", 500) + "</ol>",
        "<ol>" + Repeat("<li><p>абзац в пункте", 500) + "</ol>",
        "<dl>" + Repeat("<dt>термин<dd>определение", 300) + "</dl>",
        "<table>" + Repeat("<tr><td>ячейка<td>ячейка", 300) + "</table>",
        Repeat("<table><caption>подпись<tr><th>x</table>", 200),
        "<select>" + Repeat("<option>пункт", 500) + "</select>",
        Repeat("<h2>заголовок<h3>подзаголовок", 300),
        Repeat("<p>текст<div>блок</div>", 300),
        Repeat("<p><b>жирный до конца абзаца</p>", 300),
        Repeat("<b>x<i>y</b>z</i>", 300),
        Repeat("<a href=1>ссылка<a href=2>", 300),
        Repeat("<svg><circle r=\"1\"/><path d=\"M0 0\"/></svg>", 300),
        Repeat("<math><mi>x</mi><mo>=</mo></math>", 300),
        // Tags inside comments, raw text, scripts and attribute values are text.
        Repeat("<!-- <div><div><div> -->", 300),
        Repeat("<style>div > p { }<div></style>", 300),
        Repeat("<textarea><div><div></textarea>", 300),
        Repeat("<script>if (a<b) w('<div><div>')</script>", 300),
        Repeat("<script><!--<script></script><div>--></script>", 300),
        Repeat("<a href=\"x>y\" title='<div>'>ссылка</a>", 300),
        Repeat("<p title=\"<!--\">x</p>", 300),
    };
    for (const std::string& text : texts) {
        // Default limits apply here. Both halves of the result are checked, the reason and the
        // length, so a text that lost its tail without a reason would fail too. Messages show the
        // first 60 bytes because the texts are long.
        HtmlCut cut = HtmlNestingScan::Measure(text, HtmlLimits{});
        EXPECT_EQ(cut.cap, HtmlCap::None) << text.substr(0, 60);
        EXPECT_EQ(cut.length, text.size()) << text.substr(0, 60);
    }
}

TEST(HtmlNestingScanTest, DeepMarkupIsCutBeforeItPassesTheDepth) {
    std::string reopening = "<div>";
    for (int i = 0; i < 20; ++i) {
        // Each <b> gets a different attribute value because an HTML parser keeps at most three
        // identical formatting elements in its list for reopening. With equal tags only three of
        // the twenty would come back.
        reopening += "<b c=" + std::to_string(i) + ">";
    }
    // The first </div> closes the block while all twenty <b> are still pending, so the text in
    // each following <div> reopens them. 5000 blocks would then create 100000 extra elements from
    // a short text, although the nesting stays at about 21.
    reopening += "</div>" + Repeat("<div>x</div>", 5000);
    struct Case {
        const char* what;
        std::string html;
        HtmlCap cap;
    };
    // The expected cap is the limit that stops the scan first. In the attributes case one name is
    // repeated 100 times, so repeats have to count as well. A cap of None means that the whole
    // text goes on to gumbo in the check below.
    const std::vector<Case> cases = {
        {"divs", Repeat("<div>", 10000), HtmlCap::Depth},
        {"unknown elements", Repeat("<x-y>", 10000), HtmlCap::Depth},
        {"cells", Repeat("<table><tr><td>", 5000), HtmlCap::Depth},
        {"foreign content", "<svg>" + Repeat("<g>", 10000), HtmlCap::Depth},
        {"math text", Repeat("<math><mi>", 5000), HtmlCap::Depth},
        {"placed before a table", "<table>" + Repeat("<div>", 10000), HtmlCap::Depth},
        {"paragraphs in objects", Repeat("<p><object>", 5000), HtmlCap::Depth},
        {"forms in templates", Repeat("<form><template>", 5000), HtmlCap::Depth},
        {"formatting reopened in paragraphs", Repeat("<b><p>", 10000), HtmlCap::Reopened},
        {"formatting reopened after a block", reopening, HtmlCap::Reopened},
        {"attributes", "<p" + Repeat(" a", 100) + ">", HtmlCap::Attributes},
        // The parser drops these, so nothing deepens.
        {"inside a select", "<select>" + Repeat("<div>", 10000), HtmlCap::None},
        {"links close links", Repeat("<a>", 10000), HtmlCap::None},
        {"buttons close buttons", Repeat("<p><button>", 10000), HtmlCap::None},
        {"an SVG element named like a table part", "<div><svg><caption>x", HtmlCap::ForeignContent},
        // Gumbo aborts on text at these integration points: it must never see them.
        {"MathML before a table", "<table><math><mi><![CDATA[c]]>x", HtmlCap::ForeignContent},
        {"SVG in a template's rows", "<template><tr><svg><desc><![CDATA[c]]>x",
         HtmlCap::ForeignContent},
    };
    const HtmlLimits limits;
    for (const Case& c : cases) {
        HtmlCut cut = HtmlNestingScan::Measure(c.html, limits);
        EXPECT_EQ(cut.cap, c.cap) << c.what;
        // This holds for the uncut cases too, where the prefix is the whole text. Only the prefix
        // may be passed on, because some of the full texts in the table make gumbo abort.
        EXPECT_LE(GumboDepth(c.html.substr(0, cut.length)), limits.maxDepth + 1) << c.what;
    }
}

// Random tag soup from the constructs that steer the parser: what the scan lets through never
// nests deeper in gumbo's tree than the bound.
TEST(HtmlNestingScanTest, WhatPassesNeverNestsDeeperThanTheBound) {
    // Pieces are drawn with equal chance, so the order of the list has no meaning, while listing a
    // piece twice would double its share. Half constructs such as <!-- and <![CDATA[ are included
    // because they change how the pieces after them are read.
    std::vector<std::string> vocabulary = {
        "<div>",
        "</div>",
        "<p>",
        "</p>",
        "<b>",
        "</b>",
        "<i>",
        "</i>",
        "<b a=1>",
        "<em>",
        "</em>",
        "<strong>",
        "</strong>",
        "<font color=red>",
        "<nobr>",
        "<a>",
        "</a>",
        "<a href='x>y'>",
        "<span>",
        "</span>",
        "<x-y>",
        "</x-z>",
        "<ul>",
        "</ul>",
        "<ol>",
        "<li>",
        "</li>",
        "<dl>",
        "<dd>",
        "<dt>",
        "<h1>",
        "</h2>",
        "<pre>",
        "<center>",
        "<main>",
        "<button>",
        "</button>",
        "<form>",
        "</form>",
        "<table>",
        "</table>",
        "<caption>",
        "</caption>",
        "<colgroup>",
        "<col>",
        "<tbody>",
        "</tbody>",
        "<thead>",
        "<tr>",
        "</tr>",
        "<td>",
        "</td>",
        "<th>",
        "<select>",
        "</select>",
        "<option>",
        "<optgroup>",
        "<input>",
        "<textarea>",
        "</textarea>",
        "<style>",
        "</style>",
        "<script>",
        "</script>",
        "<xmp>",
        "</xmp>",
        "<iframe>",
        "</iframe>",
        "<noscript>",
        "<title>",
        "</title>",
        "<!--",
        "-->",
        "<!DOCTYPE html>",
        "<?x>",
        "</ x>",
        "<",
        "<svg>",
        "</svg>",
        "<g>",
        "</g>",
        "<g/>",
        "<foreignObject>",
        "</foreignObject>",
        "<desc>",
        "<math>",
        "</math>",
        "<mi>",
        "</mi>",
        "<mtext>",
        "<mglyph>",
        "<annotation-xml encoding=text/html>",
        "<annotation-xml>",
        "<![CDATA[",
        "]]>",
        "<template>",
        "</template>",
        "<object>",
        "</object>",
        "<marquee>",
        "<applet>",
        "<ruby>",
        "<rb>",
        "<rt>",
        "<br>",
        "</br>",
        "<image>",
        "<html>",
        "<body>",
        "</body>",
        "<head>",
        "<frameset>",
        "<listing>",
        "<menuitem>",
        "<p title=\"<!--\">",
        "<u>",
        "</u>",
        "<s>",
        "<u a=1>",
        "<v>",
        "текст",
        " ",
        "&amp;",
        "\n",
    };
    // This piece needs a length of its own: as a literal in the list above, a NUL would end the
    // string and add an empty piece.
    vocabulary.push_back(std::string(1, '\0'));
    // The seed is fixed so that a failure comes back on the next run. The standard fixes the
    // numbers mt19937 yields but not how the distributions use them, so another standard library
    // may build other texts.
    std::mt19937 random(20240613);
    std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
    std::uniform_int_distribution<int> length(10, 400);
    for (int round = 0; round < 3000; ++round) {
        std::string html;
        for (int n = length(random); n > 0; --n) {
            html += vocabulary[pick(random)];
        }
        HtmlLimits limits;
        // The limits are small so that texts of 10 to 400 pieces reach them often. Round 6 allows
        // depth 8 and 40 reopened elements; round 7 allows 5 and 10, so its tree may be at most 6
        // deep.
        limits.maxDepth = round % 2 == 0 ? 8 : 5;
        limits.maxReopened = round % 2 == 0 ? 40 : 10;
        HtmlCut cut = HtmlNestingScan::Measure(html, limits);
        // No particular cap is expected, since the right one is not known for a random text; only
        // the depth is bounded. ASSERT stops at the first failure and prints the whole text, which
        // is enough to reproduce it.
        ASSERT_LE(GumboDepth(html.substr(0, cut.length)), limits.maxDepth + 1) << html;
    }
}

}  // namespace
}  // namespace platform
