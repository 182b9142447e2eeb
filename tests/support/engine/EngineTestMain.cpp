/*
 * Runs the tests with the logged-error check installed around each.
 */
#include <gtest/gtest.h>

#include "support/engine/LoggedErrors.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    LoggedErrors::InstallListener();
    return RUN_ALL_TESTS();
}
