#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/text/HtmlDocument.h"
#include "platform/text/HtmlNode.h"

namespace platform {
namespace {

void Collect(const HtmlNode& node, const std::string& name, std::vector<HtmlNode>& found) {
    for (const HtmlNode& child : node.Children()) {
        if (child.Name() == name) {
            found.push_back(child);
        }
        Collect(child, name, found);
    }
}

std::vector<std::string> ChildNames(const HtmlNode& node) {
    std::vector<std::string> names;
    for (const HtmlNode& child : node.Children()) {
        names.push_back(child.Name());
    }
    return names;
}

TEST(HtmlDocumentTest, ParsesTheTextAsTheContentOfABody) {
    HtmlDocument document =
        HtmlDocument::Parse("<p>a</p>text<!--c--><X-Foo>b</X-Foo><svg><foreignObject/></svg>");
    EXPECT_EQ(document.Root().Name(), "html");
    EXPECT_EQ(ChildNames(document.Root()),
              (std::vector<std::string>{"p", "#text", "#comment", "x-foo", "svg"}));
    EXPECT_EQ(ChildNames(document.Root().Children()[4]), std::vector<std::string>{"foreignobject"});
    EXPECT_TRUE(document.Root().Children()[0].IsElement());
    EXPECT_FALSE(document.Root().Children()[1].IsElement());
    EXPECT_TRUE(document.Root().Children()[1].Children().empty());

    // No <head> or <body> of its own: such tags in the text are dropped.
    EXPECT_EQ(ChildNames(HtmlDocument::Parse("<html><body><p>x</p></body></html>").Root()),
              std::vector<std::string>{"p"});
    EXPECT_TRUE(HtmlDocument::Parse("").Root().Children().empty());
}

TEST(HtmlDocumentTest, InnerHtmlIsTheSourceBetweenTheTags) {
    struct Case {
        const char* html;
        const char* name;   // the element looked at
        std::size_t index;  // which of that name, in document order
        const char* inner;
        const char* outer;
    };
    const Case cases[] = {
        {"<p>a &amp; <b>b</b>&nbsp;</p>", "p", 0, "a &amp; <b>b</b>&nbsp;",
         "<p>a &amp; <b>b</b>&nbsp;</p>"},
        {"<P CLASS=\"x>y\">a</P >", "p", 0, "a", "<P CLASS=\"x>y\">a</P >"},
        // An end tag implied by the next start tag, or missing at the end of the text.
        {"<p>a<p>b", "p", 0, "a", "<p>a"},
        {"<p>a<p>b", "p", 1, "b", "<p>b"},
        {"<ol><li>1<li>2</ol>", "li", 1, "2", "<li>2"},
        // Closed by its parent's end tag, which is not its own.
        {"<div><p>x</div>y", "p", 0, "x", "<p>x"},
        // Gumbo closes an unknown element at any unknown end tag; the name tells them apart.
        {"<x-a>q</x-b>r</x-a>", "x-a", 0, "q", "<x-a>q"},
        {"<p>a<br>b</p>", "br", 0, "", "<br>"},
        // A formatting element reopened after misnested markup has no tags of its own here.
        {"<p><strong>a</p><p>b</strong>c</p>", "strong", 1, "b", "<strong>b</strong>"},
        {"<table><tr><td>x</table>", "tbody", 0, "<tr><td>x", "<tr><td>x"},
    };
    for (const Case& c : cases) {
        HtmlDocument document = HtmlDocument::Parse(c.html);
        std::vector<HtmlNode> found;
        Collect(document.Root(), c.name, found);
        ASSERT_GT(found.size(), c.index) << c.html;
        EXPECT_EQ(found[c.index].InnerHtml(), c.inner) << c.html;
        EXPECT_EQ(found[c.index].OuterHtml(), c.outer) << c.html;
    }
    EXPECT_EQ(HtmlDocument::Parse("<p>a</p> b<!--c-->").Root().InnerHtml(), "<p>a</p> b<!--c-->");
}

TEST(HtmlDocumentTest, CutsATextThatPassesALimitAndSaysWhy) {
    struct Case {
        const char* what;
        std::string html;
        HtmlLimits limits;
        HtmlCap cap;
        std::string parsed;
    };
    HtmlLimits shallow;
    shallow.maxDepth = 3;
    HtmlLimits small;
    small.maxBytes = 5;
    HtmlLimits fewAttributes;
    fewAttributes.maxAttributes = 2;
    HtmlLimits fewReopened;
    fewReopened.maxReopened = 1;
    HtmlLimits six;
    six.maxDepth = 6;
    const std::vector<Case> cases = {
        {"within the limits", "<div><div><div>x</div></div></div>", shallow, HtmlCap::None,
         "<div><div><div>x</div></div></div>"},
        {"too deep", "<div><div><div><div>x</div>", shallow, HtmlCap::Depth, "<div><div><div>"},
        {"too long, cut between characters", "абв", small, HtmlCap::Size, "аб"},
        {"too many attributes", "<p>a</p><p a b c>x", fewAttributes, HtmlCap::Attributes,
         "<p>a</p>"},
        {"too many reopened", "<p><b>x</p><p>y</p><p>z", fewReopened, HtmlCap::Reopened,
         "<p><b>x</p><p>y</p><p>"},
        // Found by fuzzing: MathML's misnested end tags let gumbo nest the <i>s deeper than
        // the scan counted; the tree gumbo built is measured too.
        {"deeper in gumbo than the scan saw", "<math><p></><d><t></d><i><i><i><i>", six,
         HtmlCap::Depth, "<math><p></><d><t></d><i><i><i>"},
    };
    for (const Case& c : cases) {
        std::size_t from = Log::LineCount();
        HtmlDocument document = HtmlDocument::Parse(c.html, c.limits);
        EXPECT_EQ(document.Cut().cap, c.cap) << c.what;
        EXPECT_EQ(document.Source(), c.parsed) << c.what;
        std::size_t next = 0;
        bool warned = false;
        for (const LogLine& line : Log::Since(from, next)) {
            warned = warned || (line.level == LogLevel::Warning &&
                                line.text.find("HTML text cut at byte") != std::string::npos);
        }
        EXPECT_EQ(warned, c.cap != HtmlCap::None) << c.what;
    }
}

}  // namespace
}  // namespace platform
