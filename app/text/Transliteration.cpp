/*
 * Turns text into a slug. Regular expressions first reduce the text to words and spaces, the ends
 * are trimmed, and then each character is looked up in the chosen table. One list of entries feeds
 * both tables, which are built on first use and kept for the rest of the run. Upper and lower case
 * have entries of their own, so case is preserved, and a character without an entry is copied as
 * it is.
 */
#include "text/Transliteration.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/text/Regex.h"
#include "platform/text/Utf8.h"

namespace {

using Table = std::unordered_map<char32_t, std::string_view>;

// nullptr marks a letter the table leaves unmapped; "" a letter it removes.
struct Entry {
    char32_t letter;
    const char* gost;
    const char* iso;
};

// Both schemes stand side by side in each row; they differ for Ё, Й, Х, Э, Є and Ѓ. The last row
// turns the spaces between words into hyphens.
constexpr Entry entries[] = {
    {U'А', "A", "A"},     {U'а', "a", "a"},     {U'Б', "B", "B"},     {U'б', "b", "b"},
    {U'В', "V", "V"},     {U'в', "v", "v"},     {U'Г', "G", "G"},     {U'г', "g", "g"},
    {U'Д', "D", "D"},     {U'д', "d", "d"},     {U'Е', "E", "E"},     {U'е', "e", "e"},
    {U'Ё', "JO", "YO"},   {U'ё', "jo", "yo"},   {U'Ж', "ZH", "ZH"},   {U'ж', "zh", "zh"},
    {U'З', "Z", "Z"},     {U'з', "z", "z"},     {U'И', "I", "I"},     {U'и', "i", "i"},
    {U'Й', "JJ", "J"},    {U'й', "jj", "j"},    {U'К', "K", "K"},     {U'к', "k", "k"},
    {U'Л', "L", "L"},     {U'л', "l", "l"},     {U'М', "M", "M"},     {U'м', "m", "m"},
    {U'Н', "N", "N"},     {U'н', "n", "n"},     {U'О', "O", "O"},     {U'о', "o", "o"},
    {U'П', "P", "P"},     {U'п', "p", "p"},     {U'Р', "R", "R"},     {U'р', "r", "r"},
    {U'С', "S", "S"},     {U'с', "s", "s"},     {U'Т', "T", "T"},     {U'т', "t", "t"},
    {U'У', "U", "U"},     {U'у', "u", "u"},     {U'Ф', "F", "F"},     {U'ф', "f", "f"},
    {U'Х', "KH", "X"},    {U'х', "kh", "x"},    {U'Ц', "C", "C"},     {U'ц', "c", "c"},
    {U'Ч', "CH", "CH"},   {U'ч', "ch", "ch"},   {U'Ш', "SH", "SH"},   {U'ш', "sh", "sh"},
    {U'Щ', "SHH", "SHH"}, {U'щ', "shh", "shh"}, {U'Ъ', "'", "'"},     {U'ъ', "", ""},
    {U'Ы', "Y", "Y"},     {U'ы', "y", "y"},     {U'Ь', "", ""},       {U'ь', "", ""},
    {U'Э', "EH", "E"},    {U'э', "eh", "e"},    {U'Ю', "YU", "YU"},   {U'ю', "yu", "yu"},
    {U'Я', "YA", "YA"},   {U'я', "ya", "ya"},   {U'Є', "EH", "YE"},   {U'є', "eh", "ye"},
    {U'І', "I", "I"},     {U'і', "i", "i"},     {U'Ѓ', nullptr, "G"}, {U'ѓ', nullptr, "g"},
    {U' ', "-", "-"},
};

Table BuildTable(bool gost) {
    Table table;
    for (const Entry& entry : entries) {
        const char* replacement = gost ? entry.gost : entry.iso;
        // A null replacement must be skipped, because a string_view cannot be made from it. The
        // letter then has no entry, and Front copies it: Ѓ stays Ѓ under Gost.
        if (replacement != nullptr) {
            // The views point at string literals, so they remain valid as long as the table does.
            table.emplace(entry.letter, replacement);
        }
    }
    return table;
}

const Table& GostTable() {
    static const Table table = BuildTable(true);
    return table;
}

const Table& IsoTable() {
    static const Table table = BuildTable(false);
    return table;
}

}  // namespace

std::string Transliteration::Front(std::string_view text) {
    return Front(text, TransliterationType::ISO);
}

std::string Transliteration::Front(std::string_view text, TransliterationType type) {
    // Compiled once; all callers are on the main thread, which the shared match data needs.
    static const platform::Regex separators(R"(\s|\.|\()");
    static const platform::Regex whitespaceRuns(R"(\s+)");
    static const platform::Regex punctuation(R"([^\s\w\d-])");

    // The expressions work on valid UTF-8 only; a stray byte becomes U+FFFD, which step three
    // then removes as punctuation.
    std::string slug = platform::Utf8::Sanitize(text);
    // A dot or an opening bracket separates words, so it becomes a space instead of vanishing:
    // "a.b(c" gives "a b c". Should a replacement yield no result, value_or keeps the text from
    // the step before.
    slug = separators.ReplaceAll(slug, " ").value_or(slug);
    // Must follow the step above, which can put new spaces next to old ones: "a. b" has two by now
    // and leaves here with one.
    slug = whitespaceRuns.ReplaceAll(slug, " ").value_or(slug);
    slug = punctuation.ReplaceAll(slug, "").value_or(slug);

    // Every white space character is a plain space by now.
    const std::size_t first = slug.find_first_not_of(' ');
    // Empty input ends here, as does text made up of nothing but spaces and removed punctuation.
    if (first == std::string::npos) {
        return {};
    }
    // Trimming comes before the lookup, which would otherwise turn the outer spaces into hyphens
    // at the ends of the slug.
    slug = slug.substr(first, slug.find_last_not_of(' ') - first + 1);

    // Any type other than Gost uses the ISO table.
    const Table& table = type == TransliterationType::Gost ? GostTable() : IsoTable();
    std::string result;
    result.reserve(slug.size());
    std::size_t offset = 0;
    while (offset < slug.size()) {
        const std::size_t start = offset;
        // Next moves `offset` past the character it reads, and the loop depends on that to end.
        const std::optional<char32_t> letter = platform::Utf8::Next(slug, offset);
        const auto found = letter ? table.find(*letter) : table.end();
        if (found != table.end()) {
            // Example: "Ёж 2" gives "YOzh-2" with ISO and "JOzh-2" with Gost. For a letter mapped
            // to "", such as ь, this appends nothing.
            result.append(found->second);
        } else {
            // Copies the character's original bytes, so digits, Latin letters and hyphens pass
            // through unchanged.
            result.append(slug, start, offset - start);
        }
    }
    return result;
}
