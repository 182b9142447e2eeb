#include "platform/store/SecretLibrary.h"

#include <gtest/gtest.h>

namespace {

// Every function is looked up by name at run time: a misspelt or missing one would only show
// on a desktop with a keyring, so the whole table is checked here.
TEST(SecretLibraryTest, LoadsWithEveryFunctionTheBackendCalls) {
    const platform::SecretLibrary& library = platform::SecretLibrary::Get();
    ASSERT_TRUE(library.Loaded()) << library.Error();
    EXPECT_TRUE(library.Error().empty());
    EXPECT_EQ(&platform::SecretLibrary::Get(), &library);
}

}  // namespace
