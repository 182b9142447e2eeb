#pragma once

#include <gumbo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// One start or end tag as the HTML tokenizer reads it.
struct HtmlTagToken {
    std::size_t begin = 0;  // its '<'
    std::size_t end = 0;    // after its '>'
    bool complete = false;  // false when the text ends inside it: the tokenizer drops it
    bool selfClosing = false;
    std::string_view name;  // as written
    std::string_view text;  // the whole tag, '<' to '>', once complete
    GumboTag tag = GUMBO_TAG_UNKNOWN;
    int attributes = 0;          // as written, repeats included
    int distinctAttributes = 0;  // what the element gets: a repeated name is dropped
    // Sum of the distinct attributes' hashes: equal for equal attribute sets in any order.
    std::uint64_t attributeHash = 0;
    // encoding="text/html" or "application/xhtml+xml": a MathML annotation holding HTML.
    bool htmlEncoding = false;
};

// The parts of the HTML tokenizer that decide where markup is: tags with their attributes
// (a quoted '>' or "<!--" stays inside its tag), comments, and the raw text of <style>,
// <script> and their kind, where '<' is text. Positions are byte offsets into the text.
class HtmlTagReader {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    // The tag whose '<' is at `begin` and whose name starts at `nameStart`.
    static HtmlTagToken ReadTag(std::string_view html, std::size_t begin, std::size_t nameStart);
    // The '<' of the end tag that closes RCDATA or RAWTEXT content (<title>, <style>...).
    static std::size_t RawTextEnd(std::string_view html, std::size_t from, std::string_view name);
    // The '<' of the </script> that ends script content, after the tokenizer's escapes.
    static std::size_t ScriptEnd(std::string_view html, std::size_t from);
    // Past the comment that starts with "<!--" at `lt`.
    static std::size_t CommentEnd(std::string_view html, std::size_t lt);
    // Past a bogus comment, <!DOCTYPE> or "<?...>": the first '>'.
    static std::size_t BogusCommentEnd(std::string_view html, std::size_t from);

    static bool IsSpace(char c) {
        // The parser turns CR and CR LF into LF before tokenizing.
        return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    }
    static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace platform
