/*
 * Feeds lesson bodies to HTMLParser::Parse and compares both parts of its result: plan, the
 * numbered text made from ordered lists, and termins, the entries made from top-level paragraphs.
 * One test is a table of rules for headings, strong parts, character references and broken markup.
 * The other gives it very deep and very long bodies, where the content at the start must still
 * come out.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/HTMLParser.h"

namespace {

// A plan holds one line per list item, each ended by a newline. A term pairs the paragraph's
// strong text with the text of the whole paragraph, the strong part included.
struct BodyCase {
    const char* what;
    std::string body;
    std::string plan;
    std::vector<TerminModel> termins;
};

// Turns the list into one string, so that a difference in count, order or text shows up in a
// single readable comparison. A term "А" described as "Б" becomes "[А | Б]".
std::string Describe(const std::vector<TerminModel>& termins) {
    std::string out;
    for (const TerminModel& t : termins) {
        out += "[" + t.termin + " | " + t.description + "]";
    }
    return out;
}

// A paragraph without a strong part is still an entry, with an empty term. Only a plain paragraph
// that holds just the plan heading is skipped: "План:" disappears, while "План урока: кратко"
// stays.
TEST(HTMLParserTest, SplitsABodyIntoPlanAndTerms) {
    // Only strong parts directly inside the paragraph make the term, and they join without a
    // space: "Доза" and "кратность" give "Дозакратность", while one inside an em element gives an
    // empty term. Plan lines turn strong tags into b tags, and descriptions drop them. A start tag
    // with an attribute is not matched and stays in the description, although its text still
    // counts for the term.
    const std::vector<BodyCase> cases = {
        {"a lesson as the backend sends it",
         "<p>План урока:</p><ol><li>Введение</li><li><strong>Препараты</strong></li></ol>"
         "<p><strong>Анальгетик</strong> — обезболивающее средство</p>",
         "1. Введение\n2. <b>Препараты</b>\n",
         {{"Анальгетик", "Анальгетик — обезболивающее средство"}}},
        {"the short heading is skipped as well", "<p>План:</p><p>Текст</p>", "", {{"", "Текст"}}},
        {"a styled heading is a term",
         "<p><strong>План урока:</strong></p>",
         "",
         {{"План урока:", "План урока:"}}},
        {"a heading with more in it is a term",
         "<p>План урока: кратко</p>",
         "",
         {{"", "План урока: кратко"}}},
        {"each list numbers from 1",
         "<ol><li>А</li><li>Б</li></ol><p>x</p><ol><li>В</li></ol>",
         "1. А\n2. Б\n1. В\n",
         {{"", "x"}}},
        {"text between items is neither shown nor numbered",
         "<ol>\n  <li>А</li>\n  <li>Б</li>\n</ol>",
         "1. А\n2. Б\n",
         {}},
        {"every strong part joins the term",
         "<p><strong>Доза</strong> и <strong>кратность</strong> приёма</p>",
         "",
         {{"Дозакратность", "Доза и кратность приёма"}}},
        {"a strong inside another element is not the term",
         "<p><em><strong>Курсив</strong></em> текст</p>",
         "",
         {{"", "<em>Курсив</em> текст"}}},
        {"emphasis inside an item",
         "<ol><li>Доза <strong>500 мг</strong></li></ol>",
         "1. Доза <b>500 мг</b>\n",
         {}},
        {"references stay as written for the labels to decode",
         "<ol><li>A &amp; B&nbsp;&#8212;&nbsp;C</li></ol>"
         "<p><strong>Парацетамол&nbsp;500</strong> &mdash; &laquo;жаропонижающее&raquo;</p>",
         "1. A &amp; B&nbsp;&#8212;&nbsp;C\n",
         {{"Парацетамол&nbsp;500", "Парацетамол&nbsp;500 &mdash; &laquo;жаропонижающее&raquo;"}}},
        {"only top-level paragraphs and lists count",
         "Текст<h2>Заголовок</h2><!-- заметка --><ul><li>м</li></ul><p>x</p>",
         "",
         {{"", "x"}}},
        {"a body wrapped in a div gives nothing",
         "<div><p>План урока:</p><ol><li>А</li></ol><p><strong>Т</strong> о</p></div>",
         "",
         {}},
        // Unclosed and misnested markup gives what a browser would show.
        {"unclosed paragraphs and items end where the next begins",
         "<p><strong>Первый</strong> один<p><strong>Второй</strong> два<ol><li>а<li>б</ol>",
         "1. а\n2. б\n",
         {{"Первый", "Первый один"}, {"Второй", "Второй два"}}},
        {"a body that stops short", "<ol><li>А<li><strong>Б", "1. А\n2. <b>Б\n", {}},
        {"a strong left open reopens in the next paragraph",
         "<p><strong>А</p><p>Б</strong> в</p>",
         "",
         {{"А", "А"}, {"Б", "Б в"}}},
        {"a stray end tag is kept as written", "<p>a</div>b</p>", "", {{"", "a</div>b"}}},
        {"strong is matched as written",
         "<p><strong class=\"t\">А</strong> б</p>",
         "",
         {{"А", "<strong class=\"t\">А б"}}},
        {"empty", "", "", {}},
        {"white space", " \n\t ", "", {}},
        {"not markup at all", "<<>>&&; <p", "", {}},
    };
    for (const BodyCase& c : cases) {
        HTMLParser::Result result = HTMLParser::Parse(c.body);
        EXPECT_EQ(result.plan, c.plan) << c.what;
        EXPECT_EQ(Describe(result.termins), Describe(c.termins)) << c.what;
    }
}

// A hostile or broken body still shows what comes before the damage (the bounds themselves are
// tested with the HTML tree, their cost is measured in bench/).
TEST(HTMLParserTest, PathologicalBodiesShowWhatFits) {
    // Both bodies begin with this piece, so its one plan line and its term are what must survive
    // whatever follows.
    const std::string head = "<ol><li>Введение</li></ol><p><strong>Анальгетик</strong> — боль</p>";
    std::string deep = head;
    for (int i = 0; i < 10000; ++i) {
        deep += "<div>";
    }
    deep += "<p>не виден</p>";
    std::string big = head;
    // The size is tested before each append, so the body ends at 1 MiB or just past it.
    while (big.size() < 1024 * 1024) {
        big += "<p><strong>Термин</strong> — объяснение термина</p>\n";
    }
    for (const std::string* body : {&deep, &big}) {
        HTMLParser::Result result = HTMLParser::Parse(*body);
        EXPECT_EQ(result.plan, "1. Введение\n");
        // Asserted and not just expected, because the next line reads the first element.
        ASSERT_FALSE(result.termins.empty());
        EXPECT_EQ(result.termins[0].termin, "Анальгетик");
    }
    // The paragraph after the unclosed divs lies inside them and not at the top level, so the term
    // from the head is the only one.
    EXPECT_EQ(HTMLParser::Parse(deep).termins.size(), 1u);
    const std::size_t bigTerms = HTMLParser::Parse(big).termins.size();
    EXPECT_GT(bigTerms, 1000u);
    EXPECT_LT(bigTerms, 20000u) << "the size cap keeps most of a 1 MB body out";
}

}  // namespace
