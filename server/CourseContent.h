#pragma once

#include <string>
#include <vector>

// The demo course, written by us: sections with their lessons, and the word-grid and quiz
// levels that the lessons' games draw from.
struct CourseContent {
    struct Term {
        std::string term;
        std::string explanation;
    };
    struct Lesson {
        std::string title;
        std::string description;
        std::vector<Term> terms;
    };
    struct WordLevel {
        std::string goal;
        std::vector<std::string> words;  // capital Cyrillic, 2 to 7 letters each
    };
    struct QuizLevel {
        std::string goal;
        std::vector<std::string> correct;
        std::vector<std::string> wrong;  // with `correct`, four answers in all
    };
    struct Section {
        std::string title;
        bool withVideo = false;
        std::vector<Lesson> lessons;
        std::vector<WordLevel> wordLevels;
        std::vector<QuizLevel> quizLevels;
    };

    static const std::vector<Section>& Sections();
};
