/*
 * Checks that preferences written to one file survive a killed process and an ordinary close, and
 * that float text does not depend on the locale. The fixture gives each test a new path. The kill
 * and round-trip tests read back through a second PreferenceStore opened on the same path, so the
 * values compared come from the file and not from the object that wrote them. WriteEntry and
 * ExpectEntry derive key, kind and value from the index alone, so the parent process can check its
 * child's work knowing only the last index.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

using platform::PreferenceStore;

namespace {

// A fresh directory per test, removed afterwards.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        file = dir / "prefs.sqlite";
    }

    TempDir folder{"medlearn-prefs"};
    // Members are initialised in declaration order, so folder has to stay above dir, which asks it
    // for the path.
    std::filesystem::path dir = folder.Path();
    std::filesystem::path file;
};

std::string KeyOf(int i) {
    return "key_" + std::to_string(i);
}

// The child writes keys of every kind in turn, so each kind is checked after the kill.
void WriteEntry(PreferenceStore& store, int i) {
    // Index 4 gives 4 % 3 = 1, so key_4 holds the float 4.5. ExpectEntry has to split the indexes
    // in the same way.
    switch (i % 3) {
        case 0:
            store.SetInt(KeyOf(i), i);
            break;
        case 1:
            store.SetFloat(KeyOf(i), static_cast<float>(i) + 0.5f);
            break;
        default:
            store.SetString(KeyOf(i), "значение " + std::to_string(i));
            break;
    }
}

void ExpectEntry(const PreferenceStore& store, int i) {
    SCOPED_TRACE(KeyOf(i));
    // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the next
    // index.
    ASSERT_TRUE(store.HasKey(KeyOf(i)));
    switch (i % 3) {
        case 0:
            EXPECT_EQ(store.GetInt(KeyOf(i), -1), i);
            break;
        case 1:
            EXPECT_EQ(store.GetFloat(KeyOf(i), -1), static_cast<float>(i) + 0.5f);
            break;
        default:
            EXPECT_EQ(store.GetString(KeyOf(i)), "значение " + std::to_string(i));
            break;
    }
}

TEST_F(PreferenceStoreTest, KilledWriterLosesNothingItHadSet) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    // The child opens its store after the fork, so neither process inherits an open store from the
    // other.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(progress[0]);
        PreferenceStore store;
        // The child leaves through _exit, which runs no destructors, so its copy of the fixture
        // cannot remove the folder the parent still needs.
        if (!store.Open(file)) {
            ::_exit(2);
        }
        // Reports each index only after its set returned; keeps writing until killed.
        for (int i = 0;; ++i) {
            WriteEntry(store, i);
            if (::write(progress[1], &i, sizeof i) != sizeof i) {
                ::_exit(3);
            }
        }
    }
    ::close(progress[1]);
    const int kAtLeast = 300;
    int last = -1;
    int reported = 0;
    // A read returns 0 once no write end is open. The parent has closed its own copy above;
    // otherwise the loop after the kill would wait forever.
    while (last < kAtLeast && ::read(progress[0], &reported, sizeof reported) == sizeof reported) {
        last = reported;
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;
    // Whatever it reported after our last read was also set before the kill.
    while (::read(progress[0], &reported, sizeof reported) == sizeof reported) {
        last = reported;
    }
    ::close(progress[0]);
    ASSERT_GE(last, kAtLeast);

    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    for (int i = 0; i <= last; ++i) {
        ExpectEntry(reopened, i);
    }
}

TEST_F(PreferenceStoreTest, ValuesRoundTripByKindAndSurviveReopening) {
    {
        // The inner scope destroys this store before the next one opens the same file.
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("int", -42);
        store.SetFloat("float", 0.1f);
        store.SetString("string", "quote \" and 'apostrophe'; DROP TABLE prefs; --");
        store.SetString("empty", "");
        store.SetString("replaced", "first");
        // The same key changes kind here from string to int, and the later read must find 7.
        store.SetInt("replaced", 7);
        store.SetString("deleted", "x");
        store.DeleteKey("deleted");
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("int"), -42);
    EXPECT_EQ(store.GetFloat("float"), 0.1f);
    EXPECT_EQ(store.GetString("string"), "quote \" and 'apostrophe'; DROP TABLE prefs; --");
    EXPECT_TRUE(store.HasKey("empty"));
    // An empty string is a stored value, so the default must not replace it.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetInt("replaced"), 7);
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_EQ(store.GetString("deleted", "default"), "default");
    // A key holds one kind; asking for another kind gives the default.
    EXPECT_EQ(store.GetString("int", "default"), "default");
    EXPECT_EQ(store.GetInt("string", 5), 5);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    store.DeleteAll();
    EXPECT_TRUE(store.All().empty());
}

// A locale whose decimal separator is a comma, as on a German device.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(PreferenceStoreTest, FloatTextIsTheSameUnderACommaDecimalLocale) {
    // The text setlocale returns may be overwritten by a later call, so it is copied before the
    // locale changes.
    std::string previousC = std::setlocale(LC_ALL, nullptr);
    std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // A std::locale built around a custom facet has no name, and making it global need not change
    // the C locale, so that one is set separately.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetFloat("f", 1234.5f);
    auto all = store.All();
    // Formatted with the facet above, the value would read 1.234,5, with a dot between thousands
    // and a comma before the fraction.
    EXPECT_EQ(all["f"], "1234.5");
    EXPECT_EQ(store.GetFloat("f"), 1234.5f);
    std::locale::global(previous);
    std::setlocale(LC_ALL, previousC.c_str());
}

}  // namespace
