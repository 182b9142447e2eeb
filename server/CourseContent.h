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
        // The plan's items as HTML, in one or more numbered runs; none: made from the terms.
        std::vector<std::vector<std::string>> plan;
        // Dashes, quotes and non-breaking spaces written as character references.
        bool withEntities = false;
    };
    struct WordLevel {
        std::string goal;
        // Capital Cyrillic; one to six words whose letters fit the 25 cells of the grid.
        std::vector<std::string> words;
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
