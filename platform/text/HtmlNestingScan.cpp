#include "platform/text/HtmlNestingScan.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/text/HtmlTagReader.h"

namespace platform {

namespace {

using Reader = HtmlTagReader;
constexpr std::size_t npos = std::string_view::npos;

enum class Namespace : std::uint8_t { Html, Svg, Math };

// How the tokenizer goes on after a start tag.
enum class Content { Markup, RawText, Script, PlainText };

// A set of gumbo's tags, for the tree builder's lists of them.
class TagSet {
public:
    constexpr TagSet(std::initializer_list<GumboTag> tags) {
        for (GumboTag tag : tags) {
            member[tag] = true;
        }
    }
    constexpr bool Has(GumboTag tag) const { return tag < GUMBO_TAG_LAST && member[tag]; }

private:
    std::array<bool, GUMBO_TAG_LAST> member{};
};

constexpr TagSet kFormatting = {
    GUMBO_TAG_A,      GUMBO_TAG_B,      GUMBO_TAG_BIG,  GUMBO_TAG_CODE, GUMBO_TAG_EM,
    GUMBO_TAG_FONT,   GUMBO_TAG_I,      GUMBO_TAG_NOBR, GUMBO_TAG_S,    GUMBO_TAG_SMALL,
    GUMBO_TAG_STRIKE, GUMBO_TAG_STRONG, GUMBO_TAG_TT,   GUMBO_TAG_U,
};

// The HTML elements the tree builder calls special.
constexpr TagSet kSpecial = {
    GUMBO_TAG_ADDRESS,    GUMBO_TAG_APPLET,     GUMBO_TAG_AREA,     GUMBO_TAG_ARTICLE,
    GUMBO_TAG_ASIDE,      GUMBO_TAG_BASE,       GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND,
    GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_BODY,       GUMBO_TAG_BR,       GUMBO_TAG_BUTTON,
    GUMBO_TAG_CAPTION,    GUMBO_TAG_CENTER,     GUMBO_TAG_COL,      GUMBO_TAG_COLGROUP,
    GUMBO_TAG_MENUITEM,   GUMBO_TAG_DD,         GUMBO_TAG_DETAILS,  GUMBO_TAG_DIR,
    GUMBO_TAG_DIV,        GUMBO_TAG_DL,         GUMBO_TAG_DT,       GUMBO_TAG_EMBED,
    GUMBO_TAG_FIELDSET,   GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,   GUMBO_TAG_FOOTER,
    GUMBO_TAG_FORM,       GUMBO_TAG_FRAME,      GUMBO_TAG_FRAMESET, GUMBO_TAG_H1,
    GUMBO_TAG_H2,         GUMBO_TAG_H3,         GUMBO_TAG_H4,       GUMBO_TAG_H5,
    GUMBO_TAG_H6,         GUMBO_TAG_HEAD,       GUMBO_TAG_HEADER,   GUMBO_TAG_HGROUP,
    GUMBO_TAG_HR,         GUMBO_TAG_HTML,       GUMBO_TAG_IFRAME,   GUMBO_TAG_IMG,
    GUMBO_TAG_INPUT,      GUMBO_TAG_ISINDEX,    GUMBO_TAG_LI,       GUMBO_TAG_LINK,
    GUMBO_TAG_LISTING,    GUMBO_TAG_MAIN,       GUMBO_TAG_MARQUEE,  GUMBO_TAG_MENU,
    GUMBO_TAG_META,       GUMBO_TAG_NAV,        GUMBO_TAG_NOEMBED,  GUMBO_TAG_NOFRAMES,
    GUMBO_TAG_NOSCRIPT,   GUMBO_TAG_OBJECT,     GUMBO_TAG_OL,       GUMBO_TAG_P,
    GUMBO_TAG_PARAM,      GUMBO_TAG_PLAINTEXT,  GUMBO_TAG_PRE,      GUMBO_TAG_SCRIPT,
    GUMBO_TAG_SECTION,    GUMBO_TAG_SELECT,     GUMBO_TAG_SOURCE,   GUMBO_TAG_STYLE,
    GUMBO_TAG_SUMMARY,    GUMBO_TAG_TABLE,      GUMBO_TAG_TBODY,    GUMBO_TAG_TD,
    GUMBO_TAG_TEMPLATE,   GUMBO_TAG_TEXTAREA,   GUMBO_TAG_TFOOT,    GUMBO_TAG_TH,
    GUMBO_TAG_THEAD,      GUMBO_TAG_TITLE,      GUMBO_TAG_TR,       GUMBO_TAG_TRACK,
    GUMBO_TAG_UL,         GUMBO_TAG_WBR,        GUMBO_TAG_XMP,
};

constexpr TagSet kHeadings = {GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3,
                              GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6};

// Elements that put a marker on the list of formatting elements.
constexpr TagSet kMarkers = {GUMBO_TAG_TD,      GUMBO_TAG_TH,      GUMBO_TAG_CAPTION,
                             GUMBO_TAG_APPLET,  GUMBO_TAG_MARQUEE, GUMBO_TAG_OBJECT,
                             GUMBO_TAG_TEMPLATE};

constexpr TagSet kTableParts = {GUMBO_TAG_CAPTION, GUMBO_TAG_COL,   GUMBO_TAG_COLGROUP,
                                GUMBO_TAG_TBODY,   GUMBO_TAG_TD,    GUMBO_TAG_TFOOT,
                                GUMBO_TAG_TH,      GUMBO_TAG_THEAD, GUMBO_TAG_TR};

constexpr TagSet kTableSections = {GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT};

// The tags that take a select out of a table: the table's parts but its columns.
constexpr TagSet kClosesSelectInTable = {GUMBO_TAG_TABLE, GUMBO_TAG_CAPTION, GUMBO_TAG_TBODY,
                                         GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT,   GUMBO_TAG_TR,
                                         GUMBO_TAG_TD,    GUMBO_TAG_TH};

// Gumbo picks its insertion mode after closing a table part or a select by tag alone, so a
// foreign element of one of these names would steer it where no model can follow.
constexpr TagSet kSteersInsertionMode = {
    GUMBO_TAG_TABLE, GUMBO_TAG_CAPTION, GUMBO_TAG_COL,    GUMBO_TAG_COLGROUP,
    GUMBO_TAG_TBODY, GUMBO_TAG_TD,      GUMBO_TAG_TFOOT,  GUMBO_TAG_TH,
    GUMBO_TAG_THEAD, GUMBO_TAG_TR,      GUMBO_TAG_SELECT, GUMBO_TAG_TEMPLATE,
    GUMBO_TAG_HTML,  GUMBO_TAG_HEAD,    GUMBO_TAG_BODY,   GUMBO_TAG_FRAMESET,
};

// Elements whose end tag may be left out when the next thing closes them.
constexpr TagSet kImpliedEnd = {GUMBO_TAG_DD,       GUMBO_TAG_DT, GUMBO_TAG_LI, GUMBO_TAG_OPTION,
                                GUMBO_TAG_OPTGROUP, GUMBO_TAG_P,  GUMBO_TAG_RB, GUMBO_TAG_RP,
                                GUMBO_TAG_RT,       GUMBO_TAG_RTC};

// Start tags the body drops, or takes without opening anything.
constexpr TagSet kNothingOpensInBody = {
    GUMBO_TAG_HTML,     GUMBO_TAG_BODY,    GUMBO_TAG_HEAD,     GUMBO_TAG_FRAMESET, GUMBO_TAG_FRAME,
    GUMBO_TAG_CAPTION,  GUMBO_TAG_COL,     GUMBO_TAG_COLGROUP, GUMBO_TAG_TBODY,    GUMBO_TAG_TD,
    GUMBO_TAG_TFOOT,    GUMBO_TAG_TH,      GUMBO_TAG_THEAD,    GUMBO_TAG_TR,       GUMBO_TAG_BASE,
    GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_LINK,     GUMBO_TAG_META,     GUMBO_TAG_PARAM,
    GUMBO_TAG_SOURCE,   GUMBO_TAG_TRACK,   GUMBO_TAG_MENUITEM,
};

// Empty elements that reopen formatting first, as text would.
constexpr TagSet kVoidAfterReopening = {GUMBO_TAG_AREA, GUMBO_TAG_BR,    GUMBO_TAG_EMBED,
                                        GUMBO_TAG_IMG,  GUMBO_TAG_IMAGE, GUMBO_TAG_KEYGEN,
                                        GUMBO_TAG_WBR,  GUMBO_TAG_INPUT};

// Elements whose content is text to the next end tag of their name.
constexpr TagSet kRawText = {GUMBO_TAG_TITLE,    GUMBO_TAG_TEXTAREA, GUMBO_TAG_STYLE,
                             GUMBO_TAG_NOFRAMES, GUMBO_TAG_IFRAME,   GUMBO_TAG_NOEMBED};

// Blocks that close an open paragraph, and the ones among them whose end tag closes them in
// scope.
constexpr TagSet kClosesParagraph = {
    GUMBO_TAG_ADDRESS, GUMBO_TAG_ARTICLE,  GUMBO_TAG_ASIDE,      GUMBO_TAG_BLOCKQUOTE,
    GUMBO_TAG_CENTER,  GUMBO_TAG_DETAILS,  GUMBO_TAG_DIR,        GUMBO_TAG_DIV,
    GUMBO_TAG_DL,      GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,
    GUMBO_TAG_FOOTER,  GUMBO_TAG_HEADER,   GUMBO_TAG_HGROUP,     GUMBO_TAG_MAIN,
    GUMBO_TAG_MENU,    GUMBO_TAG_NAV,      GUMBO_TAG_OL,         GUMBO_TAG_P,
    GUMBO_TAG_SECTION, GUMBO_TAG_SUMMARY,  GUMBO_TAG_UL,         GUMBO_TAG_PRE,
    GUMBO_TAG_LISTING, GUMBO_TAG_TABLE,
};
constexpr TagSet kBlockEnd = {
    GUMBO_TAG_ADDRESS, GUMBO_TAG_ARTICLE, GUMBO_TAG_ASIDE,    GUMBO_TAG_BLOCKQUOTE,
    GUMBO_TAG_BUTTON,  GUMBO_TAG_CENTER,  GUMBO_TAG_DETAILS,  GUMBO_TAG_DIR,
    GUMBO_TAG_DIV,     GUMBO_TAG_DL,      GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION,
    GUMBO_TAG_FIGURE,  GUMBO_TAG_FOOTER,  GUMBO_TAG_HEADER,   GUMBO_TAG_HGROUP,
    GUMBO_TAG_LISTING, GUMBO_TAG_MAIN,    GUMBO_TAG_MENU,     GUMBO_TAG_NAV,
    GUMBO_TAG_OL,      GUMBO_TAG_PRE,     GUMBO_TAG_SECTION,  GUMBO_TAG_SUMMARY,
    GUMBO_TAG_UL,      GUMBO_TAG_DD,      GUMBO_TAG_DT,
};

// What a template's content reads with the rules of a document's head.
constexpr TagSet kHeadInTemplate = {
    GUMBO_TAG_BASE,     GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_LINK,     GUMBO_TAG_META,
    GUMBO_TAG_NOFRAMES, GUMBO_TAG_SCRIPT,   GUMBO_TAG_STYLE,   GUMBO_TAG_TEMPLATE, GUMBO_TAG_TITLE};

enum class Scope { Default, Button, ListItem, Table, Select };

// The tree builder's insertion modes, as far as they change what a tag does.
enum class Mode {
    Body,
    Select,
    SelectInTable,
    Table,
    TableBody,
    Row,
    Cell,
    Caption,
    ColumnGroup,
    Template,  // a template's content before its first element says what it holds
};

struct OpenElement {
    GumboTag tag = GUMBO_TAG_UNKNOWN;
    std::string_view name;  // as written; foreign end tags match by it
    Namespace ns = Namespace::Html;
    bool htmlIntegration = false;  // SVG foreignObject, desc, title; MathML annotation of HTML
    bool mathText = false;         // MathML mi, mo, mn, ms, mtext
    bool foreignBoundary = false;  // the above and every annotation-xml: ends scopes
    bool foreignSpecial = false;   // the same but an SVG title, as gumbo has it
    int formattingId = -1;         // its entry in the list of formatting elements
    // Elements from the root down to it in gumbo's tree. The stack is no path through the
    // tree: </form> and the adoption agency take elements off it whose content stays in them.
    int depth = 0;
    Mode templateMode = Mode::Template;  // for a <template>: how its content is read
    bool selectInTable = false;          // for a <select>: opened while the parser was in a table

    bool Is(GumboTag t) const { return ns == Namespace::Html && tag == t; }
};

struct FormattingEntry {
    int id = 0;
    bool marker = false;
    GumboTag tag = GUMBO_TAG_UNKNOWN;
    int attributes = 0;
    std::uint64_t attributeHash = 0;
    bool open = false;  // on the stack of open elements
};

// Gumbo's stack of open elements and list of formatting elements, followed through its tree
// builder's rules for a fragment in <body>: every rule that opens, closes or reopens elements,
// as gumbo has it. Keeping open an element gumbo closed would not err safely: a later end tag
// could then close more here than there. What the model cannot follow, it cuts.
class NestingModel {
public:
    explicit NestingModel(const HtmlLimits& limits) : limits(limits) {}

    HtmlCap cap = HtmlCap::None;

    bool CurrentNodeIsForeign() const {
        return !stack.empty() && stack.back().ns != Namespace::Html;
    }

    // Character data between markup; false when reopening formatting elements passes a bound.
    bool Text(std::string_view run) {
        if (!stack.empty() && stack.back().ns != Namespace::Html && !stack.back().mathText &&
            !stack.back().htmlIntegration) {
            return true;
        }
        switch (CurrentMode()) {
            case Mode::Select:
            case Mode::SelectInTable:
                return true;
            case Mode::Table:
            case Mode::TableBody:
            case Mode::Row:
                // White space stays in the table; other text goes before it, formatting
                // reopened.
                return !HasNonSpace(run) || Reconstruct();
            case Mode::ColumnGroup:
                if (!HasNonSpace(run)) {
                    return true;
                }
                if (stack.back().Is(GUMBO_TAG_COLGROUP)) {
                    PopTop();
                    return Text(run);
                }
                return true;
            default:
                // The body drops NUL characters, so they reopen nothing.
                return run.find_first_not_of('\0') == std::string_view::npos || Reconstruct();
        }
    }

    // A start tag; `content` says how the tokenizer reads on. False when it passes a bound.
    bool StartTag(const HtmlTagToken& tag, Content& content) {
        content = Content::Markup;
        if (tag.attributes > limits.maxAttributes) {
            cap = HtmlCap::Attributes;
            return false;
        }
        if (!HtmlRulesApply(tag)) {
            if (tag.selfClosing) {
                return true;
            }
            if (kSteersInsertionMode.Has(tag.tag)) {
                cap = HtmlCap::ForeignContent;
                return false;
            }
            return Push(Foreign(tag, stack.back().ns));
        }
        return HtmlStart(tag, content);
    }

    bool EndTag(const HtmlTagToken& tag) {
        if (tag.attributes > limits.maxAttributes) {
            cap = HtmlCap::Attributes;
            return false;
        }
        if (CurrentNodeIsForeign()) {
            // Down through the foreign elements for one of the same name. Gumbo takes an end
            // tag's name as all its text between "</" and ">", so "</g >" closes no <g>.
            std::string_view written = tag.text.substr(2, tag.text.size() - 3);
            for (std::size_t i = stack.size(); i-- > 0;) {
                if (stack[i].ns == Namespace::Html) {
                    break;
                }
                if (HtmlTagReader::EqualsIgnoreCase(stack[i].name, written)) {
                    PopTo(i);
                    return true;
                }
            }
        }
        return HtmlEnd(tag);
    }

private:
    static bool HasNonSpace(std::string_view run) {
        return std::any_of(run.begin(), run.end(),
                           [](char c) { return c != '\0' && !HtmlTagReader::IsSpace(c); });
    }

    static OpenElement Html(GumboTag tag) {
        OpenElement element;
        element.tag = tag;
        return element;
    }

    static OpenElement Foreign(const HtmlTagToken& tag, Namespace ns) {
        OpenElement element;
        element.tag = tag.tag;
        // The name gumbo matches end tags with: cut at any C white space, vertical tab too.
        element.name = tag.name.substr(0, tag.name.find_first_of(" \t\n\v\f\r/"));
        element.ns = ns;
        if (ns == Namespace::Math) {
            element.mathText = HtmlTagReader::EqualsIgnoreCase(tag.name, "mi") ||
                               HtmlTagReader::EqualsIgnoreCase(tag.name, "mo") ||
                               HtmlTagReader::EqualsIgnoreCase(tag.name, "mn") ||
                               HtmlTagReader::EqualsIgnoreCase(tag.name, "ms") ||
                               HtmlTagReader::EqualsIgnoreCase(tag.name, "mtext");
            bool annotation = HtmlTagReader::EqualsIgnoreCase(tag.name, "annotation-xml");
            element.htmlIntegration = annotation && tag.htmlEncoding;
            element.foreignBoundary = element.mathText || annotation;
            element.foreignSpecial = element.foreignBoundary;
        } else {
            bool title = HtmlTagReader::EqualsIgnoreCase(tag.name, "title");
            element.foreignSpecial = HtmlTagReader::EqualsIgnoreCase(tag.name, "foreignobject") ||
                                     HtmlTagReader::EqualsIgnoreCase(tag.name, "desc");
            element.htmlIntegration = element.foreignSpecial || title;
            element.foreignBoundary = element.htmlIntegration;
        }
        return element;
    }

    bool HtmlRulesApply(const HtmlTagToken& tag) const {
        if (stack.empty() || stack.back().ns == Namespace::Html) {
            return true;
        }
        const OpenElement& top = stack.back();
        if (top.mathText) {
            return tag.tag != GUMBO_TAG_MGLYPH && tag.tag != GUMBO_TAG_MALIGNMARK;
        }
        if (top.ns == Namespace::Math && tag.tag == GUMBO_TAG_SVG &&
            HtmlTagReader::EqualsIgnoreCase(top.name, "annotation-xml")) {
            return true;
        }
        return top.htmlIntegration;
    }

    static bool IsSpecial(const OpenElement& e) {
        return e.ns == Namespace::Html ? kSpecial.Has(e.tag) : e.foreignSpecial;
    }

    static bool IsBoundary(const OpenElement& e, Scope scope) {
        if (scope == Scope::Select) {
            return !e.Is(GUMBO_TAG_OPTION) && !e.Is(GUMBO_TAG_OPTGROUP);
        }
        if (e.ns != Namespace::Html) {
            return scope != Scope::Table && e.foreignBoundary;
        }
        switch (e.tag) {
            case GUMBO_TAG_HTML:
            case GUMBO_TAG_TABLE:
            case GUMBO_TAG_TEMPLATE:
                return true;
            case GUMBO_TAG_APPLET:
            case GUMBO_TAG_CAPTION:
            case GUMBO_TAG_TD:
            case GUMBO_TAG_TH:
            case GUMBO_TAG_MARQUEE:
            case GUMBO_TAG_OBJECT:
                return scope != Scope::Table;
            case GUMBO_TAG_BUTTON:
                return scope == Scope::Button;
            case GUMBO_TAG_OL:
            case GUMBO_TAG_UL:
                return scope == Scope::ListItem;
            default:
                return false;
        }
    }

    // Index of the nearest open HTML element `tag` within `scope`, or -1.
    int FindInScope(GumboTag tag, Scope scope) const {
        for (std::size_t i = stack.size(); i-- > 0;) {
            if (stack[i].Is(tag)) {
                return static_cast<int>(i);
            }
            if (IsBoundary(stack[i], scope)) {
                return -1;
            }
        }
        return -1;
    }

    int FindHeadingInScope() const {
        for (std::size_t i = stack.size(); i-- > 0;) {
            if (stack[i].ns == Namespace::Html && kHeadings.Has(stack[i].tag)) {
                return static_cast<int>(i);
            }
            if (IsBoundary(stack[i], Scope::Default)) {
                return -1;
            }
        }
        return -1;
    }

    int FindNearest(bool (*match)(const OpenElement&)) const {
        for (std::size_t i = stack.size(); i-- > 0;) {
            if (match(stack[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The mode the tree builder would be in: set by the nearest table part, <select> or
    // <template> on the stack, as resetting the insertion mode finds it.
    Mode CurrentMode() const {
        for (std::size_t i = stack.size(); i-- > 0;) {
            const OpenElement& e = stack[i];
            if (e.ns != Namespace::Html) {
                continue;
            }
            switch (e.tag) {
                case GUMBO_TAG_SELECT:
                    return e.selectInTable ? Mode::SelectInTable : Mode::Select;
                case GUMBO_TAG_TD:
                case GUMBO_TAG_TH:
                    return Mode::Cell;
                case GUMBO_TAG_TR:
                    return Mode::Row;
                case GUMBO_TAG_TBODY:
                case GUMBO_TAG_THEAD:
                case GUMBO_TAG_TFOOT:
                    return Mode::TableBody;
                case GUMBO_TAG_CAPTION:
                    return Mode::Caption;
                case GUMBO_TAG_COLGROUP:
                    return Mode::ColumnGroup;
                case GUMBO_TAG_TABLE:
                    return Mode::Table;
                case GUMBO_TAG_TEMPLATE:
                    return e.templateMode;
                default:
                    break;
            }
        }
        return Mode::Body;
    }

    int NearestTemplate() const {
        return FindNearest([](const OpenElement& e) { return e.Is(GUMBO_TAG_TEMPLATE); });
    }

    // Opens an element in the current node (or, placed before a table, higher: counting it in
    // the current node errs deeper).
    bool Push(OpenElement element) {
        element.depth = (stack.empty() ? 0 : stack.back().depth) + 1;
        if (element.depth > limits.maxDepth ||
            stack.size() >= static_cast<std::size_t>(std::max(limits.maxDepth, 0))) {
            cap = HtmlCap::Depth;
            return false;
        }
        stack.push_back(element);
        deepest = std::max(deepest, element.depth);
        if (element.ns == Namespace::Html && kMarkers.Has(element.tag)) {
            FormattingEntry marker;
            marker.marker = true;
            formatting.push_back(marker);
        }
        return true;
    }

    void Detach(int id) {
        if (id < 0) {
            return;
        }
        for (FormattingEntry& entry : formatting) {
            if (!entry.marker && entry.id == id) {
                entry.open = false;
                return;
            }
        }
    }

    void ClearToLastMarker() {
        while (!formatting.empty()) {
            bool marker = formatting.back().marker;
            formatting.pop_back();
            if (marker) {
                return;
            }
        }
    }

    void PopTop() {
        Detach(stack.back().formattingId);
        stack.pop_back();
    }

    // Pops `index` and above and, as closing a cell, caption, object or template does, clears
    // the formatting list back to its last marker: once, however many markers that leaves.
    bool CloseWithMarker(int index) {
        if (index >= 0) {
            PopTo(index);
            ClearToLastMarker();
        }
        return true;
    }

    void PopTo(std::size_t index) {
        while (stack.size() > index) {
            PopTop();
        }
    }

    void PopTo(int index) {
        if (index >= 0) {
            PopTo(static_cast<std::size_t>(index));
        }
    }

    void ClosePInButtonScope() { PopTo(FindInScope(GUMBO_TAG_P, Scope::Button)); }

    // Closes the elements whose end tags may be left out, as long as one is the current node.
    void GenerateImpliedEndTags(GumboTag except = GUMBO_TAG_LAST) {
        while (!stack.empty() && stack.back().ns == Namespace::Html && stack.back().tag != except &&
               kImpliedEnd.Has(stack.back().tag)) {
            PopTop();
        }
    }

    // Index in the formatting list of the last `tag` after the last marker, or -1.
    int LastFormattingAfterMarker(GumboTag tag) const {
        for (std::size_t i = formatting.size(); i-- > 0;) {
            if (formatting[i].marker) {
                return -1;
            }
            if (formatting[i].tag == tag) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    int StackIndexOf(int id) const {
        for (std::size_t i = stack.size(); i-- > 0;) {
            if (stack[i].formattingId == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void RemoveFormatting(int id) {
        auto it = std::find_if(formatting.begin(), formatting.end(),
                               [id](const auto& entry) { return !entry.marker && entry.id == id; });
        if (it != formatting.end()) {
            formatting.erase(it);
        }
    }

    bool PushFormatting(const HtmlTagToken& tag) {
        OpenElement element = Html(tag.tag);
        element.formattingId = nextId++;
        if (!Push(element)) {
            return false;
        }
        // At most three equal entries after the last marker: the earliest one leaves the list.
        int equal = 0;
        std::size_t earliest = 0;
        for (std::size_t i = formatting.size(); i-- > 0 && !formatting[i].marker;) {
            const FormattingEntry& entry = formatting[i];
            if (entry.tag == tag.tag && entry.attributes == tag.distinctAttributes &&
                entry.attributeHash == tag.attributeHash) {
                ++equal;
                earliest = i;
            }
        }
        if (equal >= 3) {
            formatting.erase(formatting.begin() + static_cast<std::ptrdiff_t>(earliest));
        }
        FormattingEntry entry;
        entry.id = element.formattingId;
        entry.tag = tag.tag;
        entry.attributes = tag.distinctAttributes;
        entry.attributeHash = tag.attributeHash;
        entry.open = true;
        formatting.push_back(entry);
        return true;
    }

    // Reopens the formatting elements that misnested markup closed, as the parser does before
    // text and most start tags.
    bool Reconstruct() {
        if (formatting.empty() || formatting.back().marker || formatting.back().open) {
            return true;
        }
        std::size_t first = formatting.size() - 1;
        while (first > 0 && !formatting[first - 1].marker && !formatting[first - 1].open) {
            --first;
        }
        for (std::size_t i = first; i < formatting.size(); ++i) {
            if (++reopened > limits.maxReopened) {
                cap = HtmlCap::Reopened;
                return false;
            }
            OpenElement element = Html(formatting[i].tag);
            element.formattingId = formatting[i].id;
            if (!Push(element)) {
                return false;
            }
            formatting[i].open = true;
        }
        return true;
    }

    bool InFormattingList(int id) const {
        return std::any_of(formatting.begin(), formatting.end(),
                           [id](const auto& entry) { return !entry.marker && entry.id == id; });
    }

    // The element's entry in the list becomes its reopened copy's, placed after the copy the
    // block went into first (where gumbo keeps its bookmark), or where it was.
    void MoveReopened(int id, int newId, int after) {
        auto entry = std::find_if(formatting.begin(), formatting.end(),
                                  [id](const auto& e) { return !e.marker && e.id == id; });
        if (entry == formatting.end()) {
            return;
        }
        FormattingEntry moved = *entry;
        moved.id = newId;
        moved.open = true;
        auto at = formatting.erase(entry);
        if (after >= 0) {
            at = std::find_if(formatting.begin(), formatting.end(),
                              [after](const auto& e) { return !e.marker && e.id == after; });
            at = at == formatting.end() ? formatting.end() : at + 1;
        }
        formatting.insert(at, moved);
    }

    void RenameFormatting(int id, int newId) {
        for (FormattingEntry& entry : formatting) {
            if (!entry.marker && entry.id == id) {
                entry.id = newId;
                return;
            }
        }
    }

    // The end tag of a formatting element: the adoption agency, step by step as far as it moves
    // elements on and off the stack. It reparents nodes in the tree as well, which leaves the
    // tree as deep as the stack it leaves.
    bool AdoptionEnd(const HtmlTagToken& tag) {
        // An element of that name that is no longer in the list closes when it is current.
        if (!stack.empty() && stack.back().Is(tag.tag) &&
            (stack.back().formattingId < 0 || !InFormattingList(stack.back().formattingId))) {
            PopTop();
            return true;
        }
        for (int outer = 0; outer < 8; ++outer) {
            int listIndex = LastFormattingAfterMarker(tag.tag);
            if (listIndex < 0) {
                return true;  // none after the last marker: gumbo drops the end tag
            }
            const int id = formatting[static_cast<std::size_t>(listIndex)].id;
            const int element = StackIndexOf(id);
            if (element < 0) {
                RemoveFormatting(id);
                return true;
            }
            // Gumbo asks for any element of the name in scope, not this one.
            if (FindInScope(tag.tag, Scope::Default) < 0) {
                return true;
            }
            const std::size_t first = static_cast<std::size_t>(element) + 1;
            std::size_t furthest = first;
            while (furthest < stack.size() && !IsSpecial(stack[furthest])) {
                ++furthest;
            }
            if (furthest == stack.size()) {
                PopTo(element);
                RemoveFormatting(id);
                return true;
            }
            // Between the element and the furthest block, going down from the block: the first
            // three formatting elements are reopened in a chain that takes the block in, the
            // other elements leave the stack. Gumbo leaves later formatting elements on it, out
            // of the list, where they stay as deep in the tree as they were.
            std::vector<OpenElement> between;
            std::vector<bool> chained;
            int counter = 0;
            int firstClone = -1;
            for (std::size_t i = furthest; i-- > first;) {
                OpenElement node = stack[i];
                bool listed = node.formattingId >= 0 && InFormattingList(node.formattingId);
                if (++counter > 3) {
                    if (listed) {
                        RemoveFormatting(node.formattingId);
                        node.formattingId = -1;
                        between.insert(between.begin(), node);
                        chained.insert(chained.begin(), false);
                    }
                } else if (listed) {
                    int clone = nextId++;
                    RenameFormatting(node.formattingId, clone);
                    node.formattingId = clone;
                    if (firstClone < 0) {
                        firstClone = clone;
                    }
                    between.insert(between.begin(), node);
                    chained.insert(chained.begin(), true);
                }
            }
            int depth = element > 0 ? stack[static_cast<std::size_t>(element) - 1].depth : 0;
            for (std::size_t k = 0; k < between.size(); ++k) {
                if (chained[k]) {
                    between[k].depth = ++depth;
                }
            }
            OpenElement block = stack[furthest];
            const int moved = depth + 1 - block.depth;
            block.depth = depth + 1;
            // The element itself is reopened inside the block, holding the block's content.
            OpenElement reopened = stack[static_cast<std::size_t>(element)];
            reopened.formattingId = nextId++;
            reopened.depth = block.depth + 1;
            MoveReopened(id, reopened.formattingId, firstClone);
            std::vector<OpenElement> rebuilt(stack.begin(), stack.begin() + element);
            rebuilt.insert(rebuilt.end(), between.begin(), between.end());
            rebuilt.push_back(block);
            rebuilt.push_back(reopened);
            // The block's content moved one level into the reopened element; where the block
            // itself moved up, its content is kept as deep as it was. Whatever it holds, closed
            // or open, may now be deeper than anything before.
            const int deeper = std::max(moved, 0) + 1;
            for (std::size_t i = furthest + 1; i < stack.size(); ++i) {
                OpenElement above = stack[i];
                above.depth += deeper;
                rebuilt.push_back(above);
            }
            int reach = moved >= 0 ? deepest + deeper : deepest;
            for (const OpenElement& e : rebuilt) {
                reach = std::max(reach, e.depth);
            }
            if (reach > limits.maxDepth) {
                cap = HtmlCap::Depth;
                return false;
            }
            deepest = reach;
            stack = std::move(rebuilt);
        }
        return true;
    }

    bool AnyOtherEnd(const HtmlTagToken& tag) {
        for (std::size_t i = stack.size(); i-- > 0;) {
            // Gumbo matches by tag, so one unknown end tag closes any unknown element.
            if (stack[i].Is(tag.tag)) {
                PopTo(i);
                return true;
            }
            if (IsSpecial(stack[i])) {
                return true;
            }
        }
        return true;
    }

    bool TemplateEnd() {
        CloseWithMarker(NearestTemplate());
        // Back in a select, the parser asks its ancestors again whether it sits in a table.
        int select = FindNearest([](const OpenElement& e) { return e.Is(GUMBO_TAG_SELECT); });
        if (select >= 0) {
            bool inTable = false;
            for (std::size_t j = static_cast<std::size_t>(select); j-- > 0;) {
                if (stack[j].Is(GUMBO_TAG_TEMPLATE)) {
                    break;
                }
                if (stack[j].Is(GUMBO_TAG_TABLE)) {
                    inTable = true;
                    break;
                }
            }
            stack[static_cast<std::size_t>(select)].selectInTable = inTable;
        }
        return true;
    }

    bool HtmlStart(const HtmlTagToken& tag, Content& content) {
        Mode mode = CurrentMode();
        switch (mode) {
            case Mode::Select:
            case Mode::SelectInTable:
                return SelectStart(tag, mode, content);
            case Mode::Table:
            case Mode::TableBody:
            case Mode::Row:
                return TableStart(tag, mode, content);
            case Mode::Cell:
            case Mode::Caption:
                if (kTableParts.Has(tag.tag)) {
                    // Closes the cell or caption, then the table takes the tag.
                    CloseWithMarker(FindNearest([](const OpenElement& e) {
                        return e.Is(GUMBO_TAG_TD) || e.Is(GUMBO_TAG_TH) || e.Is(GUMBO_TAG_CAPTION);
                    }));
                    return HtmlStart(tag, content);
                }
                return BodyStart(tag, content);
            case Mode::ColumnGroup:
                if (tag.tag == GUMBO_TAG_COL || tag.tag == GUMBO_TAG_HTML) {
                    return true;
                }
                if (tag.tag == GUMBO_TAG_TEMPLATE) {
                    return Push(Html(tag.tag));
                }
                if (stack.back().Is(GUMBO_TAG_COLGROUP)) {
                    PopTop();
                    return HtmlStart(tag, content);
                }
                return true;
            case Mode::Template:
                return TemplateStart(tag, content);
            case Mode::Body:
                break;
        }
        return BodyStart(tag, content);
    }

    // The first element in a template decides whether it holds table parts or body content.
    bool TemplateStart(const HtmlTagToken& tag, Content& content) {
        Mode mode = Mode::Body;
        if (kHeadInTemplate.Has(tag.tag)) {
            return BodyStart(tag, content);
        }
        switch (tag.tag) {
            case GUMBO_TAG_CAPTION:
            case GUMBO_TAG_COLGROUP:
            case GUMBO_TAG_TBODY:
            case GUMBO_TAG_TFOOT:
            case GUMBO_TAG_THEAD:
                mode = Mode::Table;
                break;
            case GUMBO_TAG_COL:
                mode = Mode::ColumnGroup;
                break;
            case GUMBO_TAG_TR:
                mode = Mode::TableBody;
                break;
            case GUMBO_TAG_TD:
            case GUMBO_TAG_TH:
                mode = Mode::Row;
                break;
            default:
                break;
        }
        stack[static_cast<std::size_t>(NearestTemplate())].templateMode = mode;
        return HtmlStart(tag, content);
    }

    bool SelectStart(const HtmlTagToken& tag, Mode mode, Content& content) {
        switch (tag.tag) {
            case GUMBO_TAG_OPTION:
                if (stack.back().Is(GUMBO_TAG_OPTION)) {
                    PopTop();
                }
                return Push(Html(tag.tag));
            case GUMBO_TAG_OPTGROUP:
                if (stack.back().Is(GUMBO_TAG_OPTION)) {
                    PopTop();
                }
                if (stack.back().Is(GUMBO_TAG_OPTGROUP)) {
                    PopTop();
                }
                return Push(Html(tag.tag));
            case GUMBO_TAG_SELECT:
                PopTo(FindInScope(GUMBO_TAG_SELECT, Scope::Select));
                return true;
            case GUMBO_TAG_INPUT:
            case GUMBO_TAG_KEYGEN:
            case GUMBO_TAG_TEXTAREA: {
                int select = FindInScope(GUMBO_TAG_SELECT, Scope::Select);
                if (select < 0) {
                    return true;
                }
                PopTo(select);
                return HtmlStart(tag, content);
            }
            case GUMBO_TAG_SCRIPT:
                content = Content::Script;
                return true;
            case GUMBO_TAG_TEMPLATE:
                return Push(Html(tag.tag));
            default:
                if (mode == Mode::SelectInTable && kClosesSelectInTable.Has(tag.tag)) {
                    PopTo(FindNearest([](const OpenElement& e) { return e.Is(GUMBO_TAG_SELECT); }));
                    return HtmlStart(tag, content);
                }
                return true;  // ignored inside a select
        }
    }

    // Table parts in a table, or in a template that holds them, in the table, table body or row
    // mode; anything else goes before the table with the body's rules.
    bool TableStart(const HtmlTagToken& tag, Mode mode, Content& content) {
        int table = FindInScope(GUMBO_TAG_TABLE, Scope::Table);
        int context = table >= 0 ? table : NearestTemplate();
        if (context < 0) {
            return BodyStart(tag, content);
        }
        auto nearestAbove = [&](bool (*match)(const OpenElement&)) {
            int found = FindNearest(match);
            return found > context ? found : -1;
        };
        auto clearAbove = [&](int index) { PopTo(static_cast<std::size_t>(index) + 1); };
        const int row = nearestAbove([](const OpenElement& e) { return e.Is(GUMBO_TAG_TR); });
        const int section = nearestAbove([](const OpenElement& e) {
            return e.ns == Namespace::Html && kTableSections.Has(e.tag);
        });
        const bool cell = tag.tag == GUMBO_TAG_TD || tag.tag == GUMBO_TAG_TH;
        if (kTableParts.Has(tag.tag) && !cell) {
            // A row, a section, a caption or columns close the open row, then the section.
            if (mode == Mode::Row) {
                if (row < 0) {
                    return true;
                }
                PopTo(row);
                return HtmlStart(tag, content);
            }
            if (mode == Mode::TableBody && tag.tag != GUMBO_TAG_TR) {
                if (section < 0) {
                    return true;
                }
                PopTo(section);
                return HtmlStart(tag, content);
            }
        }
        switch (tag.tag) {
            case GUMBO_TAG_CAPTION:
            case GUMBO_TAG_COLGROUP:
            case GUMBO_TAG_TBODY:
            case GUMBO_TAG_THEAD:
            case GUMBO_TAG_TFOOT:
                clearAbove(context);
                return Push(Html(tag.tag));
            case GUMBO_TAG_COL:
                clearAbove(context);
                return Push(Html(GUMBO_TAG_COLGROUP));
            case GUMBO_TAG_TR:
            case GUMBO_TAG_TD:
            case GUMBO_TAG_TH:
                // The parser supplies the section and the row a cell needs.
                if (mode == Mode::Row) {
                    clearAbove(row >= 0 ? row : context);
                    return Push(Html(tag.tag));
                }
                if (mode == Mode::TableBody) {
                    clearAbove(section >= 0 ? section : context);
                } else {
                    clearAbove(context);
                    if (!Push(Html(GUMBO_TAG_TBODY))) {
                        return false;
                    }
                }
                if (cell && !Push(Html(GUMBO_TAG_TR))) {
                    return false;
                }
                return Push(Html(tag.tag));
            case GUMBO_TAG_TABLE:
                if (table < 0) {
                    return true;
                }
                PopTo(table);
                return HtmlStart(tag, content);
            case GUMBO_TAG_STYLE:
                content = Content::RawText;
                return true;
            case GUMBO_TAG_SCRIPT:
                content = Content::Script;
                return true;
            case GUMBO_TAG_TEMPLATE:
                return Push(Html(tag.tag));
            case GUMBO_TAG_FORM:
                // Inserted and closed at once, but it still counts as the open form.
                if (NearestTemplate() < 0) {
                    formPointer = true;
                }
                return true;
            default:
                return BodyStart(tag, content);  // placed before the table
        }
    }

    bool BodyStart(const HtmlTagToken& tag, Content& content) {
        if (kNothingOpensInBody.Has(tag.tag)) {
            return true;
        }
        if (kRawText.Has(tag.tag)) {
            content = Content::RawText;
            return true;
        }
        if (kClosesParagraph.Has(tag.tag)) {
            ClosePInButtonScope();
            return Push(Html(tag.tag));
        }
        if (kVoidAfterReopening.Has(tag.tag)) {
            return Reconstruct();
        }
        if (kFormatting.Has(tag.tag) && tag.tag != GUMBO_TAG_A && tag.tag != GUMBO_TAG_NOBR) {
            return Reconstruct() && PushFormatting(tag);
        }
        if (kHeadings.Has(tag.tag)) {
            ClosePInButtonScope();
            if (!stack.empty() && stack.back().ns == Namespace::Html &&
                kHeadings.Has(stack.back().tag)) {
                PopTop();
            }
            return Push(Html(tag.tag));
        }
        switch (tag.tag) {
            case GUMBO_TAG_ISINDEX:
                // A whole form of its own, opened and closed at once, unless one is open.
                if (!formPointer || NearestTemplate() >= 0) {
                    ClosePInButtonScope();
                }
                return true;
            case GUMBO_TAG_XMP:
                ClosePInButtonScope();
                content = Content::RawText;
                return Reconstruct();
            case GUMBO_TAG_SCRIPT:
                content = Content::Script;
                return true;
            case GUMBO_TAG_PLAINTEXT:
                ClosePInButtonScope();
                content = Content::PlainText;
                return true;
            case GUMBO_TAG_FORM: {
                // A second form is dropped until </form>, unless it is in a template.
                bool inTemplate = NearestTemplate() >= 0;
                if (formPointer && !inTemplate) {
                    return true;
                }
                ClosePInButtonScope();
                formPointer = formPointer || !inTemplate;
                return Push(Html(tag.tag));
            }
            case GUMBO_TAG_LI:
            case GUMBO_TAG_DD:
            case GUMBO_TAG_DT:
                CloseListItem(tag.tag);
                ClosePInButtonScope();
                return Push(Html(tag.tag));
            case GUMBO_TAG_HR:
                ClosePInButtonScope();
                return true;
            case GUMBO_TAG_BUTTON:
                PopTo(FindInScope(GUMBO_TAG_BUTTON, Scope::Default));
                return Reconstruct() && Push(Html(tag.tag));
            case GUMBO_TAG_A:
                return CloseOpenLink(tag) && Reconstruct() && PushFormatting(tag);
            case GUMBO_TAG_NOBR:
                if (!Reconstruct()) {
                    return false;
                }
                if (FindInScope(GUMBO_TAG_NOBR, Scope::Default) >= 0 &&
                    !(AdoptionEnd(tag) && Reconstruct())) {
                    return false;
                }
                return PushFormatting(tag);
            case GUMBO_TAG_OPTGROUP:
            case GUMBO_TAG_OPTION:
                if (!stack.empty() && stack.back().Is(GUMBO_TAG_OPTION)) {
                    PopTop();
                }
                return Reconstruct() && Push(Html(tag.tag));
            case GUMBO_TAG_RB:
            case GUMBO_TAG_RTC:
            case GUMBO_TAG_RP:
            case GUMBO_TAG_RT:
                if (FindInScope(GUMBO_TAG_RUBY, Scope::Default) >= 0) {
                    GenerateImpliedEndTags(tag.tag == GUMBO_TAG_RP || tag.tag == GUMBO_TAG_RT
                                               ? GUMBO_TAG_RTC
                                               : GUMBO_TAG_LAST);
                }
                return Push(Html(tag.tag));
            case GUMBO_TAG_TEMPLATE:
                return Push(Html(tag.tag));
            case GUMBO_TAG_MATH:
            case GUMBO_TAG_SVG: {
                // Placed before a table, text at its integration points reaches gumbo's table
                // rules with foreign text pending, which gumbo asserts never happens.
                Mode mode = CurrentMode();
                if (mode == Mode::Table || mode == Mode::TableBody || mode == Mode::Row) {
                    cap = HtmlCap::ForeignContent;
                    return false;
                }
                if (!Reconstruct()) {
                    return false;
                }
                if (tag.selfClosing) {
                    return true;
                }
                OpenElement element =
                    Foreign(tag, tag.tag == GUMBO_TAG_SVG ? Namespace::Svg : Namespace::Math);
                element.tag = tag.tag;
                return Push(element);
            }
            case GUMBO_TAG_SELECT: {
                Mode mode = CurrentMode();
                OpenElement select = Html(tag.tag);
                select.selectInTable = mode == Mode::Table || mode == Mode::TableBody ||
                                       mode == Mode::Row || mode == Mode::Cell ||
                                       mode == Mode::Caption;
                return Reconstruct() && Push(select);
            }
            default:
                // Any other element, <applet>, <object> and unknown ones included.
                return Reconstruct() && Push(Html(tag.tag));
        }
    }

    // <li> closes an open <li> (and <dd> or <dt> either of those) unless a block lies between.
    void CloseListItem(GumboTag tag) {
        for (std::size_t i = stack.size(); i-- > 0;) {
            const OpenElement& e = stack[i];
            bool same =
                tag == GUMBO_TAG_LI ? e.Is(GUMBO_TAG_LI) : e.Is(GUMBO_TAG_DD) || e.Is(GUMBO_TAG_DT);
            if (same) {
                PopTo(i);
                return;
            }
            if (IsSpecial(e) && !e.Is(GUMBO_TAG_ADDRESS) && !e.Is(GUMBO_TAG_DIV) &&
                !e.Is(GUMBO_TAG_P)) {
                return;
            }
        }
    }

    // A new <a> first closes an <a> that is still open, through the adoption agency, and drops
    // it from the stack and the list if that left it there.
    bool CloseOpenLink(const HtmlTagToken& tag) {
        int listIndex = LastFormattingAfterMarker(GUMBO_TAG_A);
        if (listIndex < 0) {
            return true;
        }
        if (!AdoptionEnd(tag)) {
            return false;
        }
        // Whatever <a> the list still holds after the agency leaves the list and the stack.
        listIndex = LastFormattingAfterMarker(GUMBO_TAG_A);
        if (listIndex >= 0) {
            int id = formatting[static_cast<std::size_t>(listIndex)].id;
            int index = StackIndexOf(id);
            if (index >= 0) {
                stack.erase(stack.begin() + index);
            }
            RemoveFormatting(id);
        }
        return true;
    }

    bool HtmlEnd(const HtmlTagToken& tag) {
        Mode mode = CurrentMode();
        switch (mode) {
            case Mode::Select:
            case Mode::SelectInTable:
                return SelectEnd(tag, mode);
            case Mode::Table:
            case Mode::TableBody:
            case Mode::Row:
                return TableEnd(tag);
            case Mode::Cell:
                return CellEnd(tag);
            case Mode::Caption:
                switch (tag.tag) {
                    case GUMBO_TAG_CAPTION:
                        return CloseWithMarker(FindInScope(GUMBO_TAG_CAPTION, Scope::Table));
                    case GUMBO_TAG_TABLE: {
                        int caption = FindInScope(GUMBO_TAG_CAPTION, Scope::Table);
                        if (caption < 0) {
                            return true;
                        }
                        CloseWithMarker(caption);
                        return HtmlEnd(tag);
                    }
                    default:
                        if (tag.tag == GUMBO_TAG_BODY || tag.tag == GUMBO_TAG_HTML ||
                            kTableParts.Has(tag.tag)) {
                            return true;
                        }
                        return BodyEnd(tag);
                }
            case Mode::ColumnGroup:
                if (tag.tag == GUMBO_TAG_COL) {
                    return true;
                }
                if (tag.tag == GUMBO_TAG_TEMPLATE) {
                    return TemplateEnd();
                }
                if (stack.back().Is(GUMBO_TAG_COLGROUP)) {
                    PopTop();
                    return tag.tag == GUMBO_TAG_COLGROUP || HtmlEnd(tag);
                }
                return true;
            case Mode::Template:
                return tag.tag != GUMBO_TAG_TEMPLATE || TemplateEnd();
            case Mode::Body:
                break;
        }
        return BodyEnd(tag);
    }

    bool SelectEnd(const HtmlTagToken& tag, Mode mode) {
        switch (tag.tag) {
            case GUMBO_TAG_OPTGROUP:
                if (stack.back().Is(GUMBO_TAG_OPTION) && stack.size() >= 2 &&
                    stack[stack.size() - 2].Is(GUMBO_TAG_OPTGROUP)) {
                    PopTop();
                }
                if (stack.back().Is(GUMBO_TAG_OPTGROUP)) {
                    PopTop();
                }
                return true;
            case GUMBO_TAG_OPTION:
                if (stack.back().Is(GUMBO_TAG_OPTION)) {
                    PopTop();
                }
                return true;
            case GUMBO_TAG_SELECT:
                PopTo(FindInScope(GUMBO_TAG_SELECT, Scope::Select));
                return true;
            case GUMBO_TAG_TEMPLATE:
                return TemplateEnd();
            default:
                if (mode == Mode::SelectInTable && kClosesSelectInTable.Has(tag.tag) &&
                    FindInScope(tag.tag, Scope::Table) >= 0) {
                    PopTo(FindNearest([](const OpenElement& e) { return e.Is(GUMBO_TAG_SELECT); }));
                    return HtmlEnd(tag);
                }
                return true;
        }
    }

    bool TableEnd(const HtmlTagToken& tag) {
        switch (tag.tag) {
            case GUMBO_TAG_TABLE:
            case GUMBO_TAG_TBODY:
            case GUMBO_TAG_THEAD:
            case GUMBO_TAG_TFOOT:
            case GUMBO_TAG_TR:
                PopTo(FindInScope(tag.tag, Scope::Table));
                return true;
            case GUMBO_TAG_BODY:
            case GUMBO_TAG_HTML:
            case GUMBO_TAG_CAPTION:
            case GUMBO_TAG_COL:
            case GUMBO_TAG_COLGROUP:
            case GUMBO_TAG_TD:
            case GUMBO_TAG_TH:
                return true;
            case GUMBO_TAG_TEMPLATE:
                return TemplateEnd();
            default:
                return BodyEnd(tag);
        }
    }

    bool CellEnd(const HtmlTagToken& tag) {
        switch (tag.tag) {
            case GUMBO_TAG_TD:
            case GUMBO_TAG_TH:
                return CloseWithMarker(FindInScope(tag.tag, Scope::Table));
            case GUMBO_TAG_BODY:
            case GUMBO_TAG_CAPTION:
            case GUMBO_TAG_COL:
            case GUMBO_TAG_COLGROUP:
            case GUMBO_TAG_HTML:
                return true;
            case GUMBO_TAG_TABLE:
            case GUMBO_TAG_TBODY:
            case GUMBO_TAG_TFOOT:
            case GUMBO_TAG_THEAD:
            case GUMBO_TAG_TR:
                if (FindInScope(tag.tag, Scope::Table) < 0) {
                    return true;
                }
                CloseWithMarker(FindNearest(
                    [](const OpenElement& e) { return e.Is(GUMBO_TAG_TD) || e.Is(GUMBO_TAG_TH); }));
                return HtmlEnd(tag);
            default:
                return BodyEnd(tag);
        }
    }

    bool BodyEnd(const HtmlTagToken& tag) {
        if (kBlockEnd.Has(tag.tag)) {
            PopTo(FindInScope(tag.tag, Scope::Default));
            return true;
        }
        if (kHeadings.Has(tag.tag)) {
            PopTo(FindHeadingInScope());
            return true;
        }
        switch (tag.tag) {
            case GUMBO_TAG_BODY:
            case GUMBO_TAG_HTML:
                return true;
            case GUMBO_TAG_TEMPLATE:
                return TemplateEnd();
            case GUMBO_TAG_APPLET:
            case GUMBO_TAG_MARQUEE:
            case GUMBO_TAG_OBJECT:
                return CloseWithMarker(FindInScope(tag.tag, Scope::Table));
            case GUMBO_TAG_FORM:
                return FormEnd();
            case GUMBO_TAG_P:
                PopTo(FindInScope(GUMBO_TAG_P, Scope::Button));
                return true;
            case GUMBO_TAG_LI:
                PopTo(FindInScope(GUMBO_TAG_LI, Scope::ListItem));
                return true;
            case GUMBO_TAG_BR:
                return Reconstruct();  // </br> is read as <br>
            default:
                if (kFormatting.Has(tag.tag)) {
                    return AdoptionEnd(tag);
                }
                return AnyOtherEnd(tag);
        }
    }

    bool FormEnd() {
        bool inTemplate = NearestTemplate() >= 0;
        bool pointer = formPointer;
        if (!inTemplate) {
            formPointer = false;
        }
        int form = FindInScope(GUMBO_TAG_FORM, Scope::Default);
        if (form < 0 || (!inTemplate && !pointer)) {
            return true;
        }
        GenerateImpliedEndTags();
        if (inTemplate) {
            // In a template gumbo closes the form only when nothing else is open in it.
            if (stack.back().Is(GUMBO_TAG_FORM)) {
                PopTop();
            }
        } else {
            // Only the form leaves the stack; what it holds stays open inside it.
            stack.erase(stack.begin() + form);
        }
        return true;
    }

    const HtmlLimits& limits;
    std::vector<OpenElement> stack;
    std::vector<FormattingEntry> formatting;
    int nextId = 0;
    int reopened = 0;
    // Gumbo's form element pointer: set by a form outside templates, cleared only by </form>.
    bool formPointer = false;
    // The deepest element the tree has had so far.
    int deepest = 0;
};

}  // namespace

HtmlCut HtmlNestingScan::Measure(std::string_view html, const HtmlLimits& limits) {
    HtmlCut cut{html.size(), HtmlCap::None};
    if (html.size() > limits.maxBytes) {
        std::size_t length = limits.maxBytes;
        while (length > 0 && (static_cast<unsigned char>(html[length]) & 0xC0) == 0x80) {
            --length;
        }
        html = html.substr(0, length);
        cut = {length, HtmlCap::Size};
    }

    NestingModel model(limits);
    std::size_t textStart = npos;
    auto stopAt = [&](std::size_t at) { return HtmlCut{at, model.cap}; };
    // Hands the text since the last markup to the model; false when it passes a bound.
    auto flushText = [&](std::size_t end) {
        if (textStart == npos) {
            return true;
        }
        bool ok = model.Text(html.substr(textStart, end - textStart));
        if (ok) {
            textStart = npos;
        }
        return ok;
    };

    std::size_t i = 0;
    while (i < html.size()) {
        std::size_t lt = html.find('<', i);
        if (lt == npos) {
            if (textStart == npos) {
                textStart = i;
            }
            break;
        }
        if (lt > i && textStart == npos) {
            textStart = i;
        }
        const char next = lt + 1 < html.size() ? html[lt + 1] : '\0';
        const char after = lt + 2 < html.size() ? html[lt + 2] : '\0';
        bool markup = Reader::IsAlpha(next) || next == '!' || next == '?' ||
                      (next == '/' && lt + 2 < html.size());
        if (!markup) {
            if (textStart == npos) {
                textStart = lt;
            }
            i = lt + 1;
            continue;
        }
        if (!flushText(lt)) {
            return stopAt(textStart);
        }
        if (Reader::IsAlpha(next)) {
            HtmlTagToken tag = Reader::ReadTag(html, lt, lt + 1);
            if (!tag.complete) {
                return cut;  // the tokenizer drops a tag the text ends in
            }
            Content content = Content::Markup;
            if (!model.StartTag(tag, content)) {
                return stopAt(lt);
            }
            i = tag.end;
            if (content == Content::Markup) {
                continue;
            }
            if (content == Content::PlainText) {
                return cut;  // the rest is text
            }
            std::string_view name = gumbo_normalized_tagname(tag.tag);
            std::size_t close = content == Content::Script ? Reader::ScriptEnd(html, i)
                                                           : Reader::RawTextEnd(html, i, name);
            if (close == npos) {
                return cut;
            }
            HtmlTagToken end = Reader::ReadTag(html, close, close + 2);
            if (!end.complete) {
                return cut;
            }
            if (end.attributes > limits.maxAttributes) {
                return HtmlCut{close, HtmlCap::Attributes};
            }
            i = end.end;
        } else if (next == '/') {
            if (Reader::IsAlpha(after)) {
                HtmlTagToken tag = Reader::ReadTag(html, lt, lt + 2);
                if (!tag.complete) {
                    return cut;
                }
                if (!model.EndTag(tag)) {
                    return stopAt(lt);
                }
                i = tag.end;
            } else if (after == '>') {
                i = lt + 3;  // "</>" is dropped
            } else {
                i = Reader::BogusCommentEnd(html, lt + 2);
            }
        } else if (next == '!') {
            if (html.substr(lt, 4) == "<!--") {
                i = Reader::CommentEnd(html, lt);
            } else if (model.CurrentNodeIsForeign() && html.substr(lt, 9) == "<![CDATA[") {
                std::size_t close = html.find("]]>", lt + 9);
                i = close == npos ? html.size() : close + 3;
            } else {
                i = Reader::BogusCommentEnd(html, lt + 2);
            }
        } else {
            i = Reader::BogusCommentEnd(html, lt + 1);
        }
    }
    if (!flushText(html.size())) {
        return stopAt(textStart);
    }
    return cut;
}

}  // namespace platform
