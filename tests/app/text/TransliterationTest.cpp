#include <string>

#include <gtest/gtest.h>

#include "text/Transliteration.h"

namespace {

struct SlugCase {
    const char* text;
    const char* iso;
    const char* gost;
};

TEST(TransliterationTest, MakesLatinSlugs) {
    const SlugCase cases[] = {
        {"Основы фармакологии (часть 1)", "Osnovy-farmakologii-chast-1",
         "Osnovy-farmakologii-chast-1"},
        {"Ёжик в тумане", "YOzhik-v-tumane", "JOzhik-v-tumane"},
        {"Хлорид натрия, 0.9%", "Xlorid-natriya-0-9", "KHlorid-natriya-0-9"},
        {"Подъезд", "Podezd", "Podezd"},
        {"ЪЕЗД", "'EZD", "'EZD"},
        {"  Эра  ", "Era", "EHra"},
        {"", "", ""},
        {"«—», !?", "", ""},
        {"Test case", "Test-case", "Test-case"},
        // Each letter whose tables differ, and the letters outside Russian.
        {"Йод Щит Эхо", "Jod-SHHit-Exo", "JJod-SHHit-EHkho"},
        {"Єва Ірина", "YEva-Irina", "EHva-Irina"},
        {"Ѓ ѓ", "G-g", "Ѓ-ѓ"},
        {"Ь ь ъ", "--", "--"},
        // A run of white space of any kind becomes one hyphen.
        {"a\t\n b", "a-b", "a-b"},
        {"a\xC2\xA0"
         "b",
         "a-b", "a-b"},
        // Punctuation removed after white space collapsed leaves two hyphens.
        {"№ 5 , шаг", "5--shag", "5--shag"},
        {"Витамин D3 (таблетки)", "Vitamin-D3-tabletki", "Vitamin-D3-tabletki"},
        {"Анти-шок_протокол", "Anti-shok_protokol", "Anti-shok_protokol"},
        {"Ωμέγα 3", "Ωμέγα-3", "Ωμέγα-3"},
        // A stray byte is punctuation, not a reason to give up on the title.
        {"Пульс\xFF 60", "Puls-60", "Puls-60"},
    };
    for (const SlugCase& testCase : cases) {
        EXPECT_EQ(Transliteration::Front(testCase.text, TransliterationType::ISO), testCase.iso)
            << testCase.text;
        EXPECT_EQ(Transliteration::Front(testCase.text, TransliterationType::Gost), testCase.gost)
            << testCase.text;
        EXPECT_EQ(Transliteration::Front(testCase.text), testCase.iso) << testCase.text;
    }
}

TEST(TransliterationTest, EveryCyrillicLetterIsReplacedByLatinText) {
    const std::string alphabet =
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюяЄєІі";
    for (const TransliterationType type : {TransliterationType::ISO, TransliterationType::Gost}) {
        const std::string slug = Transliteration::Front(alphabet, type);
        for (const char c : slug) {
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'')
                << static_cast<int>(type) << ": " << slug;
        }
    }
}

}  // namespace
