#include "platform/core/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

using platform::SharedLibrary;

// libm is on every system the application runs on and holds functions of a known shape.
constexpr const char* kPresent = "libm.so.6";

TEST(SharedLibraryTest, ResolvesFunctionsOfAnOpenedLibrary) {
    SharedLibrary library(kPresent, "libm");
    double (*cosine)(double) = nullptr;
    library.Resolve("cos", cosine);
    ASSERT_TRUE(library.Loaded()) << library.Error();
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(SharedLibraryTest, NamesTheFirstFailure) {
    // A missing name, then more: the first is the one reported, and the rest still resolve.
    SharedLibrary library(kPresent, "libm");
    void (*missing)() = nullptr;
    double (*sine)(double) = nullptr;
    library.Resolve("no_such_function", missing);
    library.Resolve("also_missing", missing);
    library.Resolve("sin", sine);
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Error(), "libm has no no_such_function");
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(sine, nullptr);

    // A file that is not there: nothing resolves, and the loader's reason is kept.
    SharedLibrary absent("libmedlearn-absent.so.0", "absent");
    double (*cosine)(double) = nullptr;
    absent.Resolve("cos", cosine);
    EXPECT_FALSE(absent.Loaded());
    EXPECT_EQ(cosine, nullptr);
    EXPECT_EQ(absent.Error().rfind("absent could not be loaded: ", 0), 0u) << absent.Error();
    EXPECT_NE(absent.Error().find("libmedlearn-absent.so.0"), std::string::npos);
}

}  // namespace
