#include <gtest/gtest.h>

#include "support/AppProcess.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A failed test keeps the application's files and shows its stderr.
    AppProcess::SetFailureCheck([] { return ::testing::Test::HasFailure(); });
    return RUN_ALL_TESTS();
}
