#include "FuzzRichText.h"

#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/render/RichText.h"
#include "platform/text/Utf8.h"

using platform::RichText;
using platform::RichTextSpan;

int FuzzRichText(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool validInput = platform::Utf8::IsValid(text);

    const std::vector<RichTextSpan> spans = RichText::Parse(text);
    std::string joined;
    for (const RichTextSpan& span : spans) {
        FuzzCheck(span.spriteIndex >= 0 || !span.text.empty(), "a text span is never empty");
        FuzzCheck(span.spriteIndex < 0 || span.text.empty(), "a sprite span holds no text");
        FuzzCheck(!span.hasSize || (span.size > 0 && span.size <= 1000),
                  "a size is inside the tag's bounds");
        // The text layouter splits on UTF-8: decoding must not break text that was well formed.
        FuzzCheck(!validInput || platform::Utf8::IsValid(span.text), "span text stays UTF-8");
        joined += span.text;
    }
    FuzzCheck(RichText::StripTags(text) == joined, "StripTags is the spans' text");
    // Tags only ever remove text and references shorten it, but for the few like "&nGt;" whose
    // two characters take one byte more than the five the reference does.
    FuzzCheck(joined.size() <= text.size() + text.size() / 5, "parsing adds almost no text");

    const std::vector<RichTextSpan> plain = RichText::Parse(text, false);
    FuzzCheck(text.empty() ? plain.empty() : plain.size() == 1 && plain[0].text == text,
              "with rich text off the text is one span as written");

    const std::string decoded = RichText::DecodeCharacterReferences(text);
    FuzzCheck(!validInput || platform::Utf8::IsValid(decoded), "decoded text stays UTF-8");
    if (text.find('&') == std::string::npos) {
        FuzzCheck(decoded == text, "text without references decodes to itself");
    }
    return 0;
}
