/*
 * Checks each test's error log against the texts it announced. The start event notes the log
 * position and empties the list, Expect adds to it, and the end event compares both ways, failing
 * on unexpected lines and on texts never seen. Expect may therefore come before or after the
 * error, but must run within the test.
 */
#include "support/engine/LoggedErrors.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/core/Log.h"

namespace LoggedErrors {

namespace {

struct Expectations {
    std::size_t firstLine = 0;
    std::vector<std::string> texts;
};

Expectations& Current() {
    static Expectations current;
    return current;
}

class Listener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Current() = {platform::Log::LineCount(), {}};
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        Expectations& expected = Current();
        std::size_t next = 0;
        std::vector<bool> seen(expected.texts.size(), false);
        for (const platform::LogLine& line : platform::Log::Since(expected.firstLine, next)) {
            if (line.level != platform::LogLevel::Error) {
                continue;
            }
            bool wanted = false;
            // No early exit: one line may satisfy several texts, and one text may cover several
            // lines.
            for (std::size_t i = 0; i < expected.texts.size(); ++i) {
                if (line.text.find(expected.texts[i]) != std::string::npos) {
                    seen[i] = true;
                    wanted = true;
                }
            }
            EXPECT_TRUE(wanted) << "the test logged an error it did not expect: " << line.text;
        }
        for (std::size_t i = 0; i < expected.texts.size(); ++i) {
            EXPECT_TRUE(seen[i]) << "the test expected an error line containing \""
                                 << expected.texts[i] << "\", and none was logged";
        }
    }
};

}  // namespace

void Expect(const std::string& text) {
    Current().texts.push_back(text);
}

// GoogleTest owns the appended listener; a second call would run the check twice.
void InstallListener() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}

}  // namespace LoggedErrors
