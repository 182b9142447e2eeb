/*
 * Checks how bool, float and view-type properties turn their values into text in the shared
 * preference store and back. The tests either write through a property and look at the raw string
 * under its full key, or plant a raw string and read it through the property, so the stored format
 * and the parsing are both pinned down. The last test covers change callbacks, which belong to one
 * property object although the value belongs to the store.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"
#include "ui/BoolHashed.h"
#include "ui/FloatHashed.h"
#include "ui/ViewTypeProperty.h"

using platform::PreferenceStore;

namespace {

class StoredPropertiesTest : public ::testing::Test {
protected:
    // The store is one shared instance, so it is emptied before as well as after: a value left by
    // another test would be read as this test's starting state.
    void SetUp() override { store.DeleteAll(); }
    void TearDown() override { store.DeleteAll(); }
    PreferenceStore& store = PreferenceStore::Instance();
};

TEST_F(StoredPropertiesTest, BoolHashedWritesTrueOrFalseUnderItsPrefixedKey) {
    BoolHashed flag("SoundIsMute");
    EXPECT_FALSE(flag.Value());
    flag.SetValue(true);
    EXPECT_EQ(store.GetString("BOOL_HASHED_SoundIsMute"), "True");
    EXPECT_TRUE(flag.Value());
    EXPECT_TRUE(BoolHashed("SoundIsMute").Value()) << "a second instance sees the same value";
    flag.SetValue(false);
    EXPECT_EQ(store.GetString("BOOL_HASHED_SoundIsMute"), "False");
    EXPECT_FALSE(flag.Value());
}

TEST_F(StoredPropertiesTest, BoolHashedReadsStoredText) {
    struct Case {
        const char* stored;
        bool expected;
    };
    // Letter case and surrounding white space do not matter, so "\ttRuE\n" reads as true, but what
    // remains has to be the whole word: "Truee", "T rue" and "1" are all false.
    const Case cases[] = {
        {"True", true}, {"true", true}, {" TRUE ", true}, {"\ttRuE\n", true}, {"False", false},
        {"1", false},   {"yes", false}, {"", false},      {"Truee", false},   {"T rue", false},
    };
    // One object reads every case, so a value remembered from the case before, instead of a fresh
    // read of the store, would fail the table.
    BoolHashed flag("Profile_7_Lesson_12_FirstVisit");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.stored + "'");
        store.SetString("BOOL_HASHED_Profile_7_Lesson_12_FirstVisit", c.stored);
        EXPECT_EQ(flag.Value(), c.expected);
    }
}

TEST_F(StoredPropertiesTest, FloatHashedStoresWholeNumbersAsPlainDigits) {
    FloatHashed level("Profile_7_Game_abc_LevelId");
    EXPECT_EQ(level.Value(), 0);
    struct Case {
        float value;
        const char* stored;
    };
    // These values are exact in binary floating point, which is why the read-back can be compared
    // with plain equality.
    const Case cases[] = {{5, "5"}, {0, "0"}, {12, "12"}, {-3, "-3"}, {2.5f, "2.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        level.SetValue(c.value);
        EXPECT_EQ(store.GetString("FLOAT_HASHED_Profile_7_Game_abc_LevelId"), c.stored);
        EXPECT_EQ(level.Value(), c.value);
    }
}

TEST_F(StoredPropertiesTest, FloatHashedReadsUnparsableTextAsZero) {
    FloatHashed level("x");
    // Common parsers such as strtof accept "nan" and "inf", so reading them as 0 takes more than
    // noticing that parsing failed.
    for (const char* stored : {"", "abc", "nan", "inf", " "}) {
        SCOPED_TRACE(stored);
        store.SetString("FLOAT_HASHED_x", stored);
        EXPECT_EQ(level.Value(), 0);
    }
}

// A locale whose decimal separator is a comma, as on a German device.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 asks for groups of three digits, so a stream using this locale
    // would print 1234.5 as "1.234,5".
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(StoredPropertiesTest, FloatHashedTextDoesNotDependOnTheLocale) {
    // Copied into a string, because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    std::string previousC = std::setlocale(LC_ALL, nullptr);
    // The new locale owns the facet and deletes it, hence the bare new.
    std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // when the system has it
    FloatHashed value("locale");
    value.SetValue(1234.5f);
    std::string stored = store.GetString("FLOAT_HASHED_locale");
    float read = value.Value();
    // Results are already in local variables, so the locales go back before any expectation runs.
    // The C locale comes last, since restoring a named C++ locale sets the C locale too.
    std::locale::global(previous);
    std::setlocale(LC_ALL, previousC.c_str());
    EXPECT_EQ(stored, "1234.5");
    EXPECT_EQ(read, 1234.5f);
}

TEST_F(StoredPropertiesTest, ViewTypePropertyStoresGridOrList) {
    ViewTypeProperty viewType;
    EXPECT_EQ(viewType.Value(), std::nullopt);
    struct Case {
        std::optional<ViewType> set;
        const char* stored;
        std::optional<ViewType> read;
    };
    const Case cases[] = {
        {ViewType::Grid, "Grid", ViewType::Grid},
        {ViewType::List, "List", ViewType::List},
        {std::nullopt, "List", ViewType::List},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        viewType.SetValue(c.set);
        EXPECT_EQ(store.GetString("ViewType_HASHED_viewType"), c.stored);
        EXPECT_EQ(viewType.Value(), c.read);
    }
    for (const char* stored : {"grid", "LIST", " List", "0", ""}) {
        SCOPED_TRACE(stored);
        store.SetString("ViewType_HASHED_viewType", stored);
        EXPECT_EQ(viewType.Value(), std::nullopt) << "the comparison is exact";
    }
}

TEST_F(StoredPropertiesTest, ViewTypePropertiesShareTheValueButFireOnlyTheirOwnCallbacks) {
    ViewTypeProperty first;
    ViewTypeProperty second;
    std::vector<std::string> calls;
    auto name = [](std::optional<ViewType> v) {
        return !v ? std::string("none") : v == ViewType::Grid ? "Grid" : "List";
    };
    first.AddOnPropertyChange(
        [&](std::optional<ViewType> v) { calls.push_back("first " + name(v)); });
    second.AddOnPropertyChange(
        [&](std::optional<ViewType> v) { calls.push_back("second " + name(v)); });
    first.SetValue(ViewType::Grid);
    EXPECT_EQ(second.Value(), ViewType::Grid);
    // The store holds "Grid" here, so the List read next shows that setting no value writes "List"
    // rather than leaving the key alone.
    second.SetValue(std::nullopt);
    EXPECT_EQ(first.Value(), ViewType::List);
    // Sets what is already stored; the callback is still expected to run.
    second.SetValue(ViewType::List);
    // No value reaches the callbacks as no value, although "List" was stored.
    EXPECT_EQ(calls, (std::vector<std::string>{"first Grid", "second none", "second List"}));
}

}  // namespace
