#pragma once

// Which Cyrillic-to-Latin table Transliteration uses.
enum class TransliterationType {
    Gost = 0,
    ISO = 1,
};
